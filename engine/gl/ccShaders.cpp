// GLSL ES 1.00 sources of the built-in programs.
#include "gl/ccShaders.h"

namespace e2d {

// ----- position, texture coordinate and colour -----

static const GLchar kPositionTextureColorVert[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The position-texture-colour vertex stage passes the vertex colour and texture coordinate through
// unchanged. The A8 program points at the same array, so a change here reaches both programs.
// CC_MVPMatrix is not declared here; it comes from the built-in uniforms the program prepends.
const GLchar* ccPositionTextureColor_vert = kPositionTextureColorVert;

// Modulates: each channel of the texture sample is multiplied by the interpolated vertex colour,
// so an opaque white vertex colour shows the texture as it is.
const GLchar* ccPositionTextureColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

// Alpha test: a texel whose alpha is at or below CC_alpha_value is discarded. With 0.5, an alpha
// of 0.5 is dropped and 0.51 is drawn. A kept fragment is the texel times the vertex colour.
const GLchar* ccPositionTextureColorAlphaTest_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float CC_alpha_value;

void main()
{
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const GLchar* ccPositionTextureA8Color_vert = kPositionTextureColorVert;

// Only the texture's alpha is used, which suits alpha-only textures; the colour comes from the
// vertex. A vertex colour of (1, 0, 0, 0.5) over a texel alpha of 0.8 gives (1, 0, 0, 0.4).
const GLchar* ccPositionTextureA8Color_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb,
                        v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

// Texture and mask are sampled at the same coordinate, so they must share one layout. Only the
// mask's alpha is used, and it scales the texture's alpha.
const GLchar* ccExSwitchMask_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;

void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    vec4 maskColor = texture2D(u_mask, v_texCoord);
    gl_FragColor = v_fragmentColor * vec4(texColor.rgb, texColor.a * maskColor.a);
}
)";

// The switch's strip seen through its mask: the strip's texture holds the whole
// travel, the sprite's coordinates pick the part the slider shows, and the mask is
// sampled at the same place mapped onto its own texture.
const GLchar* ccExSwitchStrip_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_maskOffset;
uniform vec2 u_maskScale;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_maskCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_maskCoord;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_maskCoord = (a_texCoord - u_maskOffset) * u_maskScale;
}
)";

// The mask is sampled at v_maskCoord from the strip's vertex stage. With a texture coordinate of
// 0.6, u_maskOffset 0.5 and u_maskScale 2, the mask is read at 0.2.
const GLchar* ccExSwitchStrip_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying vec2 v_maskCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;

void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    vec4 maskColor = texture2D(u_mask, v_maskCoord);
    gl_FragColor = v_fragmentColor * vec4(texColor.rgb, texColor.a * maskColor.a);
}
)";

// ----- position and colour -----

const GLchar* ccPositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// A bare pass-through of the interpolated colour, shared by the position-colour and
// position-uniform-colour programs.
static const GLchar kPositionColorFrag[] = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";
const GLchar* ccPositionColor_frag = kPositionColorFrag;

// ----- position and texture coordinate -----

static const GLchar kPositionTextureVert[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

#ifdef GL_ES
varying mediump vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const GLchar* ccPositionTexture_vert = kPositionTextureVert;

// Draws the texel as it is, with no colour or alpha change.
const GLchar* ccPositionTexture_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

const GLchar* ccPositionTexture_uColor_vert = kPositionTextureVert;

// The texel is multiplied by the u_color uniform instead of a per-vertex colour, so one tint
// covers the whole draw.
const GLchar* ccPositionTexture_uColor_frag = R"(
#ifdef GL_ES
precision lowp float;
#endif

uniform vec4 u_color;
varying vec2 v_texCoord;
uniform sampler2D CC_Texture0;

void main()
{
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

// ----- position with a uniform colour -----

const GLchar* ccPosition_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif

void main()
{
    gl_Position = CC_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// Reuses the pass-through fragment stage, since the vertex stage already copies u_color into
// v_fragmentColor. gl_PointSize comes from u_pointSize when points are drawn.
const GLchar* ccPosition_uColor_frag = kPositionColorFrag;

// ----- discs: position, length coordinate and colour -----

const GLchar* ccPositionColorLengthTexture_vert = R"(
#ifdef GL_ES
attribute mediump vec4 a_position;
attribute mediump vec2 a_texcoord;
attribute mediump vec4 a_color;

varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
attribute vec4 a_position;
attribute vec2 a_texcoord;
attribute vec4 a_color;

varying vec4 v_color;
varying vec2 v_texcoord;
#endif

void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = CC_MVPMatrix * a_position;
}
)";

// Cuts a disc: step gives 1 where length(v_texcoord) is at most 1 and 0 beyond it. So (0.6, 0.8),
// with length 1, is kept, and (0.8, 0.8) becomes transparent black. v_color arrives premultiplied
// by alpha from the vertex stage.
const GLchar* ccPositionColorLengthTexture_frag = R"(
#ifdef GL_ES
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
#else
varying vec4 v_color;
varying vec2 v_texcoord;
#endif

void main()
{
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

}  // namespace e2d
