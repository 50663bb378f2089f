// Sources of the nine built-in programs (vertex and fragment stage each); the
// program prepends its precision line and built-in uniforms.
#pragma once

#include "gl/CCGL.h"

namespace e2d {

extern const GLchar* ccPositionTextureColor_vert;
extern const GLchar* ccPositionTextureColor_frag;
extern const GLchar* ccPositionTextureColorAlphaTest_frag;
extern const GLchar* ccPositionColor_vert;
extern const GLchar* ccPositionColor_frag;
extern const GLchar* ccPositionTexture_vert;
extern const GLchar* ccPositionTexture_frag;
extern const GLchar* ccPositionTexture_uColor_vert;
extern const GLchar* ccPositionTexture_uColor_frag;
extern const GLchar* ccPositionTextureA8Color_vert;
extern const GLchar* ccPositionTextureA8Color_frag;
extern const GLchar* ccPosition_uColor_vert;
extern const GLchar* ccPosition_uColor_frag;
extern const GLchar* ccPositionColorLengthTexture_vert;
extern const GLchar* ccPositionColorLengthTexture_frag;
extern const GLchar* ccExSwitchMask_frag;
extern const GLchar* ccExSwitchStrip_vert;
extern const GLchar* ccExSwitchStrip_frag;

}  // namespace e2d
