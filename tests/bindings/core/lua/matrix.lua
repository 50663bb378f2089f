-- The matrix array field and the GL matrix stacks.

local storage = {}
-- No bound function makes a matrix: a script casts other storage of at least its size
-- (a quad is 96 bytes), kept alive here.
local function matrix()
  local q = ccV3F_C4B_T2F_Quad()
  storage[#storage + 1] = q
  return tolua.cast(q, 'kmMat4')
end

case('the mat field reads and writes 16 floats from index 0', function()
  local m = matrix()
  m.mat[0] = 1.5 m.mat[15] = 'x'
  eq(1.5, m.mat[0]) eq(0, m.mat[15])
  m.mat[2] = 4
  eq(4, m.mat[2.7])
  local rows = { { 16, 'array indexing out of range.' }, { -1, 'array indexing out of range.' },
                 { 2^40, 'array indexing out of range.' },
                 { 'k', verror('invalid type in array indexing.', 'string', 'number') } }
  for _, row in ipairs(rows) do
    raises(row[2], function() return m.mat[row[1]] end)
    raises(row[2], function() m.mat[row[1]] = 1 end)
  end
end)

case('the stacks load, multiply, translate and read back', function()
  kmGLMatrixMode(5888)
  kmGLPushMatrix()
  kmGLLoadIdentity()
  kmGLTranslatef('1.5', 2, 3)
  local m = matrix()
  kmGLGetMatrix(5888, m)
  eq(1.5, m.mat[12]) eq(2, m.mat[13]) eq(3, m.mat[14]) eq(1, m.mat[0])
  kmGLLoadIdentity()
  kmGLMultMatrix(m)
  kmGLScalef(2, 2, 2)
  kmGLRotatef(0, 0, 0, 1)
  local n = matrix()
  kmGLGetMatrix(5888, n)
  eq(2, n.mat[0]) eq(1.5, n.mat[12])
  kmGLLoadMatrix(m)
  kmGLGetMatrix(5888, n)
  eq(1, n.mat[0])
  kmGLPopMatrix()
end)

case('matrix arguments: const passes where loaded, not where filled; nil is refused', function()
  local m = matrix()
  local c = T.const('kmMat4')
  kmGLMatrixMode(5888)
  kmGLPushMatrix()
  kmGLLoadMatrix(c)
  kmGLPopMatrix()
  local rows = {
    { ferror('kmGLGetMatrix', 2, 'const kmMat4', 'kmMat4'), kmGLGetMatrix, pack(5888, c) },
    { ferror('kmGLGetMatrix', 2, 'nil', 'kmMat4'), kmGLGetMatrix, pack(5888, nil) },
    { ferror('kmGLLoadMatrix', 1, 'nil', 'const kmMat4'), kmGLLoadMatrix, pack(nil) },
    { ferror('kmGLMultMatrix', 1, 'nil', 'const kmMat4'), kmGLMultMatrix, pack(nil) },
    { ferror('kmGLLoadMatrix', 1, 'ccColor3B', 'const kmMat4'), kmGLLoadMatrix, pack(ccc3(1, 1, 1)) },
    { ferror('kmGLPushMatrix', 1, 'number', '[no object]'), kmGLPushMatrix, pack(1) },
    { ferror('kmGLTranslatef', 2, 'string', 'number'), kmGLTranslatef, pack(1, 'y', 3) },
  }
  for _, row in ipairs(rows) do raisesexactly(row[1], row[2], unpack(row[3], 1, row[3].n)) end
end)

case('blend factors are their GL values', function()
  local rows = { GL_ZERO = 0, GL_ONE = 1, GL_SRC_COLOR = 768, GL_ONE_MINUS_SRC_COLOR = 769, GL_SRC_ALPHA = 770,
                 GL_ONE_MINUS_SRC_ALPHA = 771, GL_DST_ALPHA = 772, GL_ONE_MINUS_DST_ALPHA = 773,
                 GL_DST_COLOR = 774, GL_ONE_MINUS_DST_COLOR = 775 }
  for k, v in pairs(rows) do eq(v, _G[k], k) end
end)
