// The view, colour protocol and file utilities as scripts reach them. A policy the
// view does not know scales each axis on its own, as exact fit does; coordinates the
// view turns into GL integers stay finite and within their range; a file-utilities
// value kept across purgeFileUtils turns dead instead of pointing at freed memory.
#pragma once

#include <math.h>

#include "core/EngineBindingSupport.h"
#include "nodes/CCRGBAProtocol.h"
#include "platform/CCApplication.h"
#include "platform/CCCommon.h"
#include "platform/CCEGLView.h"
#include "platform/CCMessageBox.h"
#include "support/CCFileUtils.h"

// Target platforms the engine does not name itself.
enum {
    rz_kTargetBlackBerry = 6,
    rz_kTargetNaCl = 7,
    rz_kTargetEmscripten = 8,
    rz_kTargetTizen = 9,
    rz_kTargetWinRT = 10,
    rz_kTargetWP8 = 11,
};

inline void rz_setDesignResolutionSize(CCEGLViewProtocol* self, float width, float height, int nPolicy) {
    if (nPolicy < kResolutionExactFit || nPolicy > kResolutionUnKnown) nPolicy = kResolutionExactFit;
    self->setDesignResolutionSize(width, height, static_cast<ResolutionPolicy>(nPolicy));
}

// A point coordinate whose scaled value fits a GL integer.
inline float rz_gl_coordinate(float f) {
    if (isnan(f)) return 0;
    return fmaxf(-1e6f, fminf(1e6f, f));
}

inline void rz_setViewPortInPoints(CCEGLViewProtocol* self, float x, float y, float w, float h) {
    self->setViewPortInPoints(rz_gl_coordinate(x), rz_gl_coordinate(y), rz_gl_coordinate(w), rz_gl_coordinate(h));
}

inline void rz_setScissorInPoints(CCEGLViewProtocol* self, float x, float y, float w, float h) {
    self->setScissorInPoints(rz_gl_coordinate(x), rz_gl_coordinate(y), rz_gl_coordinate(w), rz_gl_coordinate(h));
}

// The file utilities last handed to this state's scripts (one state holds the scripts).
inline CCFileUtils*& rz_pushed_file_utils() {
    static CCFileUtils* s_pFileUtils = nullptr;
    return s_pFileUtils;
}

inline CCFileUtils* rz_sharedFileUtils(lua_State* L) {
    (void)L;
    return rz_pushed_file_utils() = CCFileUtils::sharedFileUtils();
}

// The scripts' value of the purged object no longer reaches it: its methods raise
// their self error.
inline void rz_purgeFileUtils(lua_State* L) {
    if (CCFileUtils* p = rz_pushed_file_utils()) rz_tolua_forget_value(L, p, "CCFileUtils");
    rz_pushed_file_utils() = nullptr;
    CCFileUtils::purgeFileUtils();
}
