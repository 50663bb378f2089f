-- Shader cache and GL program bindings.
dofile(debug.getinfo(1, 'S').source:match('^@(.*/)') .. 'lib/classes.lua')

case('built-in programs by name; unknown names give nil', function()
  local cache = CCShaderCache:sharedShaderCache()
  local names = { 'ShaderPositionTextureColor', 'ShaderPositionTextureColorAlphaTest', 'ShaderPositionColor',
                  'ShaderPositionTexture', 'ShaderPositionTexture_uColor', 'ShaderPositionTextureA8Color',
                  'ShaderPosition_uColor', 'ShaderPositionLengthTextureColor', 'Shader_ControlSwitch' }
  for _, name in ipairs(names) do
    local p = cache:programForKey(name)
    eq('CCGLProgram', tolua.type(p), name)
    ok(p:getProgram() > 0, name)
  end
  eq(nil, cache:programForKey('rz.none'))
  eq(0, kCCVertexAttrib_Position) eq(2, kCCVertexAttrib_TexCoords) eq(7, kCCUniformSampler)
end)

case('a program from byte arrays is only reachable with nil sources', function()
  local p = CCGLProgram:new()
  eq(0, p:getProgram())
  eq(true, p:initWithVertexShaderByteArray(nil, nil))
  ok(p:getProgram() > 0, 'a program object')
  eq(nil, p:vertexShaderLog())
  local err = raises("error in function 'initWithVertexShaderByteArray'", p.initWithVertexShaderByteArray, p, 'void main(){}', nil)
  ok(err:find("'string'; 'const GLchar' expected", 1, true), err)
  p:reset()
  eq(0, p:getProgram())
  p:release()
end)

case('a program from files links, takes uniforms and is added by name', function()
  local vsh, fsh = T.dir .. 'p.vsh', T.dir .. 'p.fsh'
  local f = io.open(vsh, 'w')
  f:write('attribute vec4 a_position; uniform vec2 u_pair; uniform mat4 u_m;\n',
          'void main() { gl_Position = CC_MVPMatrix * u_m * a_position + vec4(u_pair, 0.0, 0.0); }\n')
  f:close()
  f = io.open(fsh, 'w')
  f:write('uniform vec4 u_colour; void main() { gl_FragColor = u_colour; }\n')
  f:close()
  local p = CCGLProgram()
  eq(true, p:initWithVertexShaderFilename(vsh, fsh))
  p:addAttribute('a_position', kCCVertexAttrib_Position)
  eq(true, p:link())
  p:updateUniforms()
  p:use()
  local pair = p:getUniformLocationForName('u_pair')
  ok(pair >= 0, 'u_pair')
  eq(-1, p:getUniformLocationForName('u_none'))
  eq(0.10000000149011612, p:setUniformLocationWith2fv(pair, 0.1, 0))
  eq(0.5, p:setUniformLocationWith2fv(pair, 0.5, 1000))
  eq(0.25, p:setUniformLocationWithMatrix4fv(p:getUniformLocationForName('u_m'), 0.25, 7))
  eq(3, p:setUniformLocationWith4iv(p:getUniformLocationForName('u_colour'), 3, 1))
  p:setUniformLocationWith4f(p:getUniformLocationForName('u_colour'), 1, 0, 0, 1)
  p:setUniformsForBuiltins()
  CCShaderCache:sharedShaderCache():addProgram(p, 'rz.mine')
  ok(rawequal(p, CCShaderCache:sharedShaderCache():programForKey('rz.mine')), 'added')
  raises("error in function 'setUniformLocationWith1i'", p.setUniformLocationWith1i, p, 0, 'x')
end)
