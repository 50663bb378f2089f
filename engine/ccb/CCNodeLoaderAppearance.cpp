// Value readers of colours, blending, flips, sprite frames, textures, animations and
// texts. File names get the reader's root path; sheets, images and animation files
// are loaded through the shared caches as they are read.
#include "ccb/CCBReader.h"
#include "ccb/CCBValue.h"
#include "ccb/CCNodeLoader.h"
#include "nodes/CCNode.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCAnimationCache.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTextureCache.h"

namespace e2d {
namespace extension {

CCSpriteFrame* CCNodeLoader::parsePropTypeSpriteFrame(CCNode* pNode, CCNode*, CCBReader* r, const char* pPropertyName) {
    // Both names are read before any check so the cursor passes the whole value; an empty frame
    // name then gives null without a lookup.
    const std::string& sheet = r->readCachedString();
    const std::string& frameName = r->readCachedString();
    if (r->hasFailed() || frameName.empty()) return nullptr;
    CCSpriteFrame* frame = r->getSpriteFrame(sheet, frameName);
    // Only a frame that was found, for an animated property, is recorded as the node's base value
    // of that property.
    if (frame && r->isAnimatedProperty(pPropertyName)) {
        CCBAnimatedValue value;
        value.setObject(frame);
        r->recordBaseValue(pNode, pPropertyName, value);
    }
    return frame;
}

CCAnimation* CCNodeLoader::parsePropTypeAnimation(CCNode*, CCNode*, CCBReader* r) {
    const std::string file = r->readCachedString();
    const std::string name = r->readCachedString();
    if (r->hasFailed()) return nullptr;
    // Only the last path components reach the cache: the root path does not.
    const std::string animationFile = CCBReader::lastPathComponent((r->getRootPath() + file).c_str());
    const std::string animationName = CCBReader::lastPathComponent(name.c_str());
    // An empty name returns null before the animation file is loaded into the shared cache.
    if (animationName.empty()) return nullptr;
    CCAnimationCache* cache = CCAnimationCache::sharedAnimationCache();
    cache->addAnimationsWithFile(animationFile.c_str());
    return cache->animationByName(animationName.c_str());
}

CCTexture2D* CCNodeLoader::parsePropTypeTexture(CCNode*, CCNode*, CCBReader* r) {
    const std::string path = r->getRootPath() + r->readCachedString();
    // The root path is joined first, so the path is empty only when both the root path and the
    // stored name are empty.
    if (r->hasFailed() || path.empty()) return nullptr;
    return CCTextureCache::sharedTextureCache()->addImage(path.c_str());
}

ccColor3B CCNodeLoader::parsePropTypeColor3(CCNode* pNode, CCNode*, CCBReader* r, const char* pPropertyName) {
    const ccColor3B color = r->readColor3();
    // Nothing here checks for failure: a value read after failure is dropped later by hand, which
    // skips handlers once the reader has failed.
    if (r->isAnimatedProperty(pPropertyName)) {
        CCBAnimatedValue value;
        value.setColor(color);
        r->recordBaseValue(pNode, pPropertyName, value);
    }
    return color;
}

ccColor4F* CCNodeLoader::parsePropTypeColor4FVar(CCNode*, CCNode*, CCBReader* r) {
    // Two colours of four floats each, read in r, g, b, a order. readAndHand frees this new[]
    // array after the handler returns, so handlers must not keep the pointer.
    ccColor4F* colors = new ccColor4F[2];
    for (int i = 0; i < 2; ++i) {
        colors[i].r = r->readFloat();
        colors[i].g = r->readFloat();
        colors[i].b = r->readFloat();
        colors[i].a = r->readFloat();
    }
    return colors;
}

bool* CCNodeLoader::parsePropTypeFlip(CCNode*, CCNode*, CCBReader* r) {
    // Two flags from new[], freed the same way after handling.
    bool* flip = new bool[2];
    flip[0] = r->readBool();
    flip[1] = r->readBool();
    return flip;
}

ccBlendFunc CCNodeLoader::parsePropTypeBlendFunc(CCNode*, CCNode*, CCBReader* r) {
    ccBlendFunc blend;
    // Source factor, then destination factor, each read as an int and cast to GLenum.
    blend.src = GLenum(r->readInt(false));
    blend.dst = GLenum(r->readInt(false));
    return blend;
}

std::string CCNodeLoader::parsePropTypeFntFile(CCNode*, CCNode*, CCBReader* r) {
    // Only the font file gets the root path. The text readers below return the stored string as it
    // is, and it is handed on as a C string that lives only for the handler call.
    return r->getRootPath() + r->readCachedString();
}

std::string CCNodeLoader::parsePropTypeString(CCNode*, CCNode*, CCBReader* r) { return r->readCachedString(); }

std::string CCNodeLoader::parsePropTypeText(CCNode*, CCNode*, CCBReader* r) { return r->readCachedString(); }

std::string CCNodeLoader::parsePropTypeFontTTF(CCNode*, CCNode*, CCBReader* r) { return r->readCachedString(); }

}  // namespace extension
}  // namespace e2d
