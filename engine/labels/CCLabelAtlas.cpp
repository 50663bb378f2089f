// CCLabelAtlas: set-up from an image or a char-map file, and the quads of the text.
#include "labels/CCLabelAtlas.h"

#include <cstring>

#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "director/CCDirector.h"
#include "platform/CCCommon.h"
#include "sprites/ccCreate.h"
#include "support/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"
#include "textures/CCTextureCache.h"

namespace e2d {

CCLabelAtlas* CCLabelAtlas::create(const char* string, const char* charMapFile, unsigned int itemWidth,
                                   unsigned int itemHeight, unsigned int startCharMap) {
    return ccCreateWith<CCLabelAtlas>(
        [&](CCLabelAtlas* l) { return l->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap); });
}

CCLabelAtlas* CCLabelAtlas::create(const char* string, const char* fntFile) {
    return ccCreateWith<CCLabelAtlas>([&](CCLabelAtlas* l) { return l->initWithString(string, fntFile); });
}

bool CCLabelAtlas::initWithString(const char* string, const char* charMapFile, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    // The image goes through the shared texture cache, so labels that name the same file share one
    // texture.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(charMapFile);
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool CCLabelAtlas::initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                                  unsigned int itemHeight, unsigned int startCharMap) {
    // Null text reserves zero characters. setString then ignores the null, so the text stays
    // empty.
    const unsigned int length = string ? static_cast<unsigned int>(std::strlen(string)) : 0;
    if (!initWithTexture(texture, itemWidth, itemHeight, length)) return false;
    // This must be set before setString, because updateAtlasValues subtracts it from every byte.
    m_uMapStartChar = startCharMap;
    setString(string);
    return true;
}

bool CCLabelAtlas::initWithString(const char* theString, const char* fntFile) {
    // The part up to and including the last slash is kept and put in front of textureFilename, so
    // the image is found beside the char-map file. A path with no slash leaves the name as
    // written.
    const std::string path = CCFileUtils::sharedFileUtils()->fullPathForFilename(fntFile ? fntFile : "");
    const size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    CCDictionary* dict = CCDictionary::createWithContentsOfFile(path.c_str());
    if (!dict) {
        CCLog("CCLabelAtlas: cannot read char map '%s'", path.c_str());
        return false;
    }
    // All five keys must hold strings. "version" is only checked for presence; its value is never
    // read.
    for (const char* key : {"version", "textureFilename", "itemWidth", "itemHeight", "firstChar"}) {
        if (!dynamic_cast<CCString*>(dict->objectForKey(key))) {
            CCLog("CCLabelAtlas: char map '%s' has no \"%s\"", path.c_str(), key);
            return false;
        }
    }
    const std::string texturePath = directory + dict->valueForKey("textureFilename")->getCString();
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // The item sizes in the file are in pixels, and dividing by the content scale gives points.
    // itemWidth 32 at scale 2 gives 16; 33 gives 16.5, which the cast below truncates to 16.
    const float width = dict->valueForKey("itemWidth")->intValue() / scale;
    const float height = dict->valueForKey("itemHeight")->intValue() / scale;
    // Written as !(x >= 1) so that NaN is refused as well as sizes under one point.
    if (!(width >= 1) || !(height >= 1)) {
        CCLog("CCLabelAtlas: char map '%s' has items of %g x %g points", path.c_str(), width, height);
        return false;
    }
    const unsigned int startChar = static_cast<unsigned int>(dict->valueForKey("firstChar")->intValue());
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    return initWithString(theString, texture, static_cast<unsigned int>(width), static_cast<unsigned int>(height),
                          startChar);
}

// A positive m_uItemsPerRow also guards the division and modulo in updateAtlasValues.
bool CCLabelAtlas::isLaidOut(const char* call) const {
    if (m_pTextureAtlas && m_pTextureAtlas->getTexture() && m_uItemsPerRow > 0) return true;
    CCLog("CCLabelAtlas::%s: the label was not initialised; nothing laid out", call);
    return false;
}

void CCLabelAtlas::setString(const char* label) {
    if (!label || !isLaidOut("setString")) return;
    const unsigned int n = static_cast<unsigned int>(std::strlen(label));
    // The quad store grows only when the text needs more than it has. If the resize fails, the old
    // text and quads stay.
    if (n > m_pTextureAtlas->getTotalQuads() && !m_pTextureAtlas->resizeCapacity(n)) {
        CCLog("CCLabelAtlas: no room for %u characters; text unchanged", n);
        return;
    }
    m_sString = label;
    updateAtlasValues();
    // For example, 5 characters of 16-point items give a content size of 80 by the item height.
    setContentSize(CCSize(static_cast<float>(n * m_uItemWidth), static_cast<float>(m_uItemHeight)));
    // Only the current text's quads are drawn, so quads left over from a longer earlier text stay
    // hidden.
    m_uQuadsToDraw = n;
}

void CCLabelAtlas::updateAtlasValues() {
    if (!isLaidOut("updateAtlasValues")) return;
    const unsigned int n = static_cast<unsigned int>(m_sString.size());
    CCTexture2D* texture = m_pTextureAtlas->getTexture();
    const float textureWide = static_cast<float>(texture->getPixelsWide());
    const float textureHigh = static_cast<float>(texture->getPixelsHigh());
    // Texture coordinates need the cell size in texture pixels, so the point size is scaled unless
    // the content scale is ignored.
    const float scale = m_bIgnoreContentScaleFactor ? 1.0f : CCDirector::sharedDirector()->getContentScaleFactor();
    const float itemWidthInPixels = m_uItemWidth * scale;
    const float itemHeightInPixels = m_uItemHeight * scale;
    if (n > m_pTextureAtlas->getCapacity()) return;  // setString grew it; guard direct callers
    ccV3F_C4B_T2F_Quad* quads = m_pTextureAtlas->getQuads();
    const ccColor4B c = ccc4(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    for (unsigned int i = 0; i < n; ++i) {
        // The difference wraps to 8 bits. With start character 48, '5' (53) selects cell 5, while
        // '/' (47) wraps to cell 255.
        const unsigned char a = static_cast<unsigned char>(static_cast<unsigned char>(m_sString[i]) - m_uMapStartChar);
        // Cells run row by row: with 10 per row, cell 23 is row 2, column 3. Its left edge is then
        // 3 item widths across, as a fraction of the texture width.
        const float row = static_cast<float>(a / m_uItemsPerRow);
        const float col = static_cast<float>(a % m_uItemsPerRow);
        const float left = col * itemWidthInPixels / textureWide;
        const float right = left + itemWidthInPixels / textureWide;
        const float top = row * itemHeightInPixels / textureHigh;
        const float bottom = top + itemHeightInPixels / textureHigh;
        ccV3F_C4B_T2F_Quad& q = quads[i];
        q.tl.texCoords = tex2(left, top);
        q.bl.texCoords = tex2(left, bottom);
        q.tr.texCoords = tex2(right, top);
        q.br.texCoords = tex2(right, bottom);
        // Vertices are in points, with cells placed side by side from x = 0 and the bottom at y =
        // 0.
        const float x = static_cast<float>(i * m_uItemWidth);
        const float w = static_cast<float>(m_uItemWidth);
        const float h = static_cast<float>(m_uItemHeight);
        q.bl.vertices = vertex3(x, 0, 0);
        q.br.vertices = vertex3(x + w, 0, 0);
        q.tl.vertices = vertex3(x, h, 0);
        q.tr.vertices = vertex3(x + w, h, 0);
        q.tl.colors = q.tr.colors = q.bl.colors = q.br.colors = c;
    }
    // The quad count only grows here; a shorter text is limited by m_uQuadsToDraw instead.
    if (n > 0) {
        m_pTextureAtlas->setDirty(true);
        const unsigned int total = m_pTextureAtlas->getTotalQuads();
        if (n > total) m_pTextureAtlas->increaseTotalQuadsWith(n - total);
    }
}

}  // namespace e2d
