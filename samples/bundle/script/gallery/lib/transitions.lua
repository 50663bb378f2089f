-- How the gallery moves between its scenes: the next scene comes in through a
-- transition of the move's kind when the engine's transitions are open to scripts,
-- and is run as it is otherwise.
local kDuration = 0.35

local makers = {
  -- From the index into a family's scene.
  open = function(scene) return CCTransitionCrossFade:create(kDuration, scene) end,
  -- Back to the index: the scene is swept away around the centre.
  back = function(scene) return CCTransitionProgressRadialCCW:create(kDuration, scene) end,
  -- Stepping through the scenes with the keys.
  forward = function(scene) return CCTransitionSlideInR:create(kDuration, scene) end,
  backward = function(scene) return CCTransitionSlideInL:create(kDuration, scene) end,
}

-- The scene to run for a move of the kind to scene: a transition, or scene itself.
return function(kind, scene)
  local make = makers[kind]
  if not (make and CCTransitionScene) then return scene end
  local ok, transition = pcall(make, scene)
  if ok and transition then return transition end
  return scene
end
