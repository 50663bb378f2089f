// What the engine constants of their package need: the headers that define them, and
// the names scripts know that the engine does not use itself.
#pragma once

#include "core/EngineBindingSupport.h"
#include "director/CCDirector.h"
#include "gl/CCGL.h"
#include "input/CCKeypadDispatcher.h"
#include "nodes/CCNode.h"
#include "textures/CCTexture2D.h"

enum {
    rz_CC_GL_ALL = 0,
    rz_kTexture2DPixelFormat_RGBA8888 = 0,
    rz_kTexture2DPixelFormat_RGB888 = 1,
    rz_kTexture2DPixelFormat_RGB565 = 2,
    rz_kTexture2DPixelFormat_A8 = 3,
    rz_kTexture2DPixelFormat_RGBA4444 = 6,
    rz_kTexture2DPixelFormat_RGB5A1 = 7,
    rz_kTexture2DPixelFormat_Default = 0,
    rz_kCCImageFormatJPEG = 0,
    rz_kCCImageFormatPNG = 1,
};
