// The small interfaces shared by drawing nodes: the blend pair, blending and
// texture access, and the text of labels.
#pragma once

#include "gl/CCGL.h"

namespace e2d {

class CCTexture2D;

// Source and destination factors of GL blending.
struct ccBlendFunc {
    GLenum src;
    GLenum dst;
};

// Blending of premultiplied-alpha textures and of plain ones.
constexpr ccBlendFunc kCCBlendFuncPremultiplied = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
constexpr ccBlendFunc kCCBlendFuncStraight = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};

class CCBlendProtocol {
public:
    virtual ~CCBlendProtocol() {}
    virtual void setBlendFunc(ccBlendFunc blendFunc) = 0;
    virtual ccBlendFunc getBlendFunc() = 0;
};

class CCTextureProtocol : public CCBlendProtocol {
public:
    // Not retained by the caller: the node keeps its own reference.
    virtual CCTexture2D* getTexture() = 0;
    // Retains the new texture, releases the old one.
    virtual void setTexture(CCTexture2D* texture) = 0;
};

class CCLabelProtocol {
public:
    virtual ~CCLabelProtocol() {}
    // UTF-8 text.
    virtual void setString(const char* label) = 0;
    virtual const char* getString() = 0;
};

}  // namespace e2d
