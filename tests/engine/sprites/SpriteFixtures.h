// Test helpers for sprites: solid and striped textures, sprite-sheet and other
// property lists written to a temporary directory that is on the search path,
// and a GL fixture that empties the sprite caches at the end.
#pragma once

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "../textures/TextureFixtures.h"
#include "platform/CCCommon.h"
#include "sprites/CCAnimationCache.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteFrameCache.h"
#include "support/CCFileUtils.h"
#include "textures/CCTexture2D.h"

namespace rztest {

// A <key>/<string> pair of a plist dictionary.
inline std::string Key(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}

inline std::string Dict(const std::string& key, const std::string& body) {
    return "<key>" + key + "</key><dict>" + body + "</dict>";
}

inline std::string Plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body + "</dict></plist>\n";
}

// Format 1/2 frame entry.
inline std::string Frame12(const std::string& name, const std::string& rect, const std::string& extra = "") {
    return Dict(name, Key("frame", rect) + Key("offset", "{0,0}") + Key("sourceSize", "{0,0}") + extra);
}

inline std::string Sheet(int format, const std::string& frames, const std::string& texture = "") {
    std::string meta = Key("format", std::to_string(format));
    if (!texture.empty()) meta += Key("textureFileName", texture);
    return Plist(Dict("frames", frames) + Dict("metadata", meta));
}

// Serves names as resource paths relative to a folder, the way the framework's
// file delegate serves the packages: full paths are the names unchanged.
class ResourceDelegate : public e2d::CCFileUtilsDelegate {
public:
    explicit ResourceDelegate(const TempDir& dir) : m_dir(dir) {}
    const char* fullPathForFilename(const char* name) override { return name ? name : ""; }
    bool isFileExist(const char* name) override {
        return name && *name && std::filesystem::is_regular_file(m_dir / name);
    }
    unsigned char* getFileData(const char* name, const char*, unsigned long* size) override {
        *size = 0;
        if (!isFileExist(name)) return nullptr;
        std::string bytes = TempDir::read(m_dir / name);
        if (bytes.empty()) return nullptr;
        unsigned char* data = new unsigned char[bytes.size()];
        std::memcpy(data, bytes.data(), bytes.size());
        *size = bytes.size();
        return data;
    }

private:
    const TempDir& m_dir;
};

class SpriteGLTest : public TextureGLTest {
protected:
    void SetUp() override {
        TextureGLTest::SetUp();
        if (IsSkipped()) return;
        e2d::CCFileUtils::sharedFileUtils()->addSearchPath(m_dir.path().c_str());
    }
    void TearDown() override {
        e2d::CCSprite::setSpriteCreateDelegate(nullptr);
        e2d::CCAnimationCache::purgeSharedAnimationCache();
        e2d::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        e2d::CCFileUtils::purgeFileUtils();
        e2d::CCSetLogHook(nullptr);
        TextureGLTest::TearDown();
    }
    // An uncached texture of one colour (autoreleased).
    static e2d::CCTexture2D* Solid(unsigned w, unsigned h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        std::string px = RGBA(w * h, r, g, b, a);
        e2d::CCTexture2D* t = new e2d::CCTexture2D();
        t->initWithData(px.data(), e2d::kCCTexture2DPixelFormat_RGBA8888, w, h, e2d::CCSize(float(w), float(h)));
        t->autorelease();
        return t;
    }
    // A PNG of vertical stripes, one colour each, stripe pixels wide and h high.
    std::string StripesPNG(const std::string& name, int stripe, int h, std::initializer_list<uint32_t> colours) {
        const int w = stripe * static_cast<int>(colours.size());
        std::string px;
        for (int y = 0; y < h; ++y) {
            for (uint32_t c : colours) px += RGBA(stripe, c >> 24, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
        }
        std::filesystem::create_directories(std::filesystem::path(m_dir / name).parent_path());
        return WritePNG(m_dir, name, w, h, px);
    }
    std::string Write(const std::string& name, const std::string& bytes) { return m_dir.write(name, bytes); }
    // From here on names are resource paths in the folder (until the fixture ends).
    void UseResourceDelegate() { e2d::CCFileUtils::sharedFileUtils()->setDelegate(&m_resources); }

    TempDir m_dir;
    ResourceDelegate m_resources{m_dir};
};

}  // namespace rztest
