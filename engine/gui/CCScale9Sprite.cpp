// CCScale9Sprite: cutting the image into nine sprites by the cap insets and laying
// them out for the preferred size.
#include "gui/CCScale9Sprite.h"

#include "base/CCAffineTransform.h"
#include "base/CCArray.h"
#include "platform/CCCommon.h"
#include "sprites/CCSprite.h"
#include "sprites/CCSpriteBatchNode.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "sprites/ccCreate.h"
#include "textures/CCTexture2D.h"

namespace e2d {
namespace extension {

namespace {

// One slot in the batch for each of the nine parts.
const unsigned int kPartCapacity = 9;

// Part tags inside the batch node; the z order is 0 for the centre, 1 for the
// edges and 2 for the corners.
enum { kCentre = 0, kTop, kLeft, kRight, kBottom, kTopRight, kTopLeft, kBottomRight, kBottomLeft };

// Starts loading an object's first three cache lines: the header and the fields the
// setters and the visit read first.
void prefetchHead(const void* pObject) {
    // A null object is skipped. A prefetch is only a hint to the processor and changes no values.
    if (!pObject) return;
    const char* p = static_cast<const char*>(pObject);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
}

// A part over the texture, held with a reference of its own and added to the batch.
CCSprite* MakePart(CCSpriteBatchNode* batch, const CCRect& rect, bool rotated, int z, int tag) {
    // The sprite's initial reference is the one the caller's member keeps, which releaseParts
    // drops, and the batch takes a second one as its child.
    CCSprite* part = new CCSprite();
    part->initWithTexture(batch->getTexture(), rect, rotated);
    batch->addChild(part, z, tag);
    return part;
}

// The nine parts' rectangles in the texture, in the order centre, top, bottom, left,
// right, top left, top right, bottom left, bottom right: cut from rect by the insets,
// then moved to where rect sits in the texture (turned when the frame is rotated).
void CutNineRects(const CCRect& rect, const CCRect& insets, bool rotated, CCRect (&rects)[9]) {
    // Right and bottom are what the insets leave over. For a 90×60 rect with insets (30, 20, 30,
    // 20), right = 30 and bottom = 20, so the centre is (30, 20, 30, 20) and the bottom-right part
    // is (60, 40, 30, 20).
    const float w = rect.size.width;
    const float h = rect.size.height;
    const float left = insets.origin.x;
    const float centreW = insets.size.width;
    const float right = w - (left + centreW);
    const float top = insets.origin.y;
    const float centreH = insets.size.height;
    const float bottom = h - (top + centreH);

    // In the image's own coordinates, y downwards from its top edge.
    rects[0] = CCRect(left, top, centreW, centreH);
    rects[1] = CCRect(left, 0, centreW, top);
    rects[2] = CCRect(left, top + centreH, centreW, bottom);
    rects[3] = CCRect(0, top, left, centreH);
    rects[4] = CCRect(left + centreW, top, right, centreH);
    rects[5] = CCRect(0, 0, left, top);
    rects[6] = CCRect(left + centreW, 0, right, top);
    rects[7] = CCRect(0, top + centreH, left, bottom);
    rects[8] = CCRect(left + centreW, top + centreH, right, bottom);

    // An unrotated frame only shifts by its origin: at origin (100, 50) the centre moves to (130,
    // 70).
    if (!rotated) {
        CCAffineTransform t = CCAffineTransformTranslate(CCAffineTransformMakeIdentity(), rect.origin.x, rect.origin.y);
        for (CCRect& r : rects) r = CCRectApplyAffineTransform(r, t);
    } else {
        // For a rotated frame each rect is turned by a quarter turn about the frame's place in the
        // texture. Only the moved origin is kept, and the width and height stay as in the
        // unrotated image because MakePart passes the rotated flag to initWithTexture.
        CCAffineTransform t = CCAffineTransformMakeIdentity();
        t = CCAffineTransformTranslate(t, rect.size.height + rect.origin.x, rect.origin.y);
        t = CCAffineTransformRotate(t, 1.57079633f);
        for (CCRect& r : rects) {
            CCRect moved = CCRectApplyAffineTransform(r, t);
            r = CCRect(moved.origin.x, moved.origin.y, r.size.width, r.size.height);
        }
    }
}

}  // namespace

CCScale9Sprite::CCScale9Sprite()
    : m_insetLeft(0),
      m_insetTop(0),
      m_insetRight(0),
      m_insetBottom(0),
      m_bSpritesGenerated(false),
      m_bSpriteFrameRotated(false),
      m_positionsAreDirty(false),
      m_scale9Image(nullptr),
      m_topLeft(nullptr),
      m_top(nullptr),
      m_topRight(nullptr),
      m_left(nullptr),
      m_centre(nullptr),
      m_right(nullptr),
      m_bottomLeft(nullptr),
      m_bottom(nullptr),
      m_bottomRight(nullptr),
      m_bIsOpacityModifyRGB(false),
      m_cOpacity(255),
      m_tColorUnmodified(ccWHITE) {}

CCScale9Sprite::~CCScale9Sprite() {
    // releaseParts drops the impl's own references to the parts, and the batch node's reference is
    // released separately.
    releaseParts();
    CC_SAFE_RELEASE(m_scale9Image);
}

// Each pointer is nulled after release, so a second call does nothing and updatePositions sees the
// parts gone.
void CCScale9Sprite::releaseParts() {
    CC_SAFE_RELEASE_NULL(m_topLeft);
    CC_SAFE_RELEASE_NULL(m_top);
    CC_SAFE_RELEASE_NULL(m_topRight);
    CC_SAFE_RELEASE_NULL(m_left);
    CC_SAFE_RELEASE_NULL(m_centre);
    CC_SAFE_RELEASE_NULL(m_right);
    CC_SAFE_RELEASE_NULL(m_bottomLeft);
    CC_SAFE_RELEASE_NULL(m_bottom);
    CC_SAFE_RELEASE_NULL(m_bottomRight);
}

// ===== creation =====

CCScale9Sprite* CCScale9Sprite::create() {
    return ccCreateWith<CCScale9Sprite>([](CCScale9Sprite* s) { return s->init(); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, CCRect rect, CCRect capInsets) {
    return ccCreateWith<CCScale9Sprite>([&](CCScale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file, CCRect rect) {
    return ccCreateWith<CCScale9Sprite>([&](CCScale9Sprite* s) { return s->initWithFile(file, rect); });
}

CCScale9Sprite* CCScale9Sprite::create(CCRect capInsets, const char* file) {
    return ccCreateWith<CCScale9Sprite>([&](CCScale9Sprite* s) { return s->initWithFile(capInsets, file); });
}

CCScale9Sprite* CCScale9Sprite::create(const char* file) {
    CCScale9Sprite* sprite = ccCreateWith<CCScale9Sprite>([&](CCScale9Sprite* s) { return s->initWithFile(file); });
    // A message is written only when creation failed and no file name was given.
    if (!sprite && !file) CCLogHookReport("CCScale9Sprite::create file is NULL");
    return sprite;
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets) {
    return ccCreateWith<CCScale9Sprite>(
        [&](CCScale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrame(CCSpriteFrame* spriteFrame) {
    return ccCreateWith<CCScale9Sprite>([&](CCScale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets) {
    return ccCreateWith<CCScale9Sprite>(
        [&](CCScale9Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName, capInsets); });
}

CCScale9Sprite* CCScale9Sprite::createWithSpriteFrameName(const char* spriteFrameName) {
    CCScale9Sprite* sprite =
        ccCreateWith<CCScale9Sprite>([&](CCScale9Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName); });
    if (!sprite) CCLog("Could not allocate CCScale9Sprite()");
    return sprite;
}

// The new sprite shares this one's texture and sprite rect with other insets. Without an image the
// batch is null and the new sprite has no parts.
CCScale9Sprite* CCScale9Sprite::resizableSpriteWithCapInsets(CCRect capInsets) {
    CCSpriteBatchNode* batchnode =
        m_scale9Image ? CCSpriteBatchNode::createWithTexture(m_scale9Image->getTexture(), kPartCapacity) : nullptr;
    return ccCreateWith<CCScale9Sprite>(
        [&](CCScale9Sprite* s) { return s->initWithBatchNode(batchnode, m_spriteRect, capInsets); });
}

// ===== initialisers =====

bool CCScale9Sprite::init() { return initWithBatchNode(nullptr, CCRectZero, CCRectZero); }

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets) {
    // The result is true whether or not parts were built; the anchor is centred only when they
    // were. The dirty flag makes the first visit lay out the parts.
    if (batchnode && updateWithBatchNode(batchnode, rect, rotated, capInsets)) setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_positionsAreDirty = true;
    return true;
}

bool CCScale9Sprite::initWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, CCRect capInsets) {
    return initWithBatchNode(batchnode, rect, false, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect, CCRect capInsets) {
    if (!file) return false;
    return initWithBatchNode(CCSpriteBatchNode::create(file, kPartCapacity), rect, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file, CCRect rect) { return initWithFile(file, rect, CCRectZero); }

// The insets-first overload uses the whole texture as its rect.
bool CCScale9Sprite::initWithFile(CCRect capInsets, const char* file) {
    return initWithFile(file, CCRectZero, capInsets);
}

bool CCScale9Sprite::initWithFile(const char* file) { return initWithFile(file, CCRectZero); }

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame, CCRect capInsets) {
    if (!spriteFrame || !spriteFrame->getTexture()) return false;
    CCSpriteBatchNode* batchnode = CCSpriteBatchNode::createWithTexture(spriteFrame->getTexture(), kPartCapacity);
    if (!batchnode) return false;
    // The frame's rotation is kept so that later inset changes cut the rotated image the same way.
    m_bSpriteFrameRotated = spriteFrame->isRotated();
    return initWithBatchNode(batchnode, spriteFrame->getRect(), m_bSpriteFrameRotated, capInsets);
}

bool CCScale9Sprite::initWithSpriteFrame(CCSpriteFrame* spriteFrame) {
    return initWithSpriteFrame(spriteFrame, CCRectZero);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName, CCRect capInsets) {
    if (!spriteFrameName) return false;
    CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(spriteFrameName);
    if (!frame) return false;
    return initWithSpriteFrame(frame, capInsets);
}

bool CCScale9Sprite::initWithSpriteFrameName(const char* spriteFrameName) {
    return initWithSpriteFrameName(spriteFrameName, CCRectZero);
}

// ===== building the parts =====

bool CCScale9Sprite::updateWithBatchNode(CCSpriteBatchNode* batchnode, CCRect rect, bool rotated, CCRect capInsets) {
    // Colour and opacity are read before the rebuild and put back only when parts already existed,
    // so the first build keeps the new sprites' own defaults.
    if (!batchnode || !batchnode->getTexture()) return false;
    const unsigned char opacity = getOpacity();
    const ccColor3B color = getColor();
    m_bSpriteFrameRotated = rotated;

    // The batch node may be the only reference keeping itself alive here.
    batchnode->retain();
    // This removes the batch node, the only child added here, along with the parts; releaseParts
    // then drops the impl's own part references.
    removeAllChildrenWithCleanup(true);
    releaseParts();
    // Passing the current batch again, as setCapInsets does, keeps the existing reference; any
    // other batch replaces it.
    if (m_scale9Image != batchnode) {
        CC_SAFE_RELEASE(m_scale9Image);
        m_scale9Image = batchnode;
        m_scale9Image->retain();
    }
    batchnode->release();
    // The batch may be reused, so its old parts are removed before the new ones are added.
    m_scale9Image->removeAllChildrenWithCleanup(true);

    m_capInsets = capInsets;
    // A zero rect means the whole texture.
    if (rect.equals(CCRectZero)) {
        CCSize textureSize = m_scale9Image->getTexture()->getContentSize();
        rect = CCRect(0, 0, textureSize.width, textureSize.height);
    }
    m_spriteRect = rect;
    m_originalSize = rect.size;
    m_preferredSize = m_originalSize;
    const float w = rect.size.width;
    const float h = rect.size.height;
    // Zero insets split the rect into thirds, so 90×60 gives (30, 20, 30, 20).
    m_capInsetsInternal = capInsets.equals(CCRectZero) ? CCRect(w / 3, h / 3, w / 3, h / 3) : capInsets;

    CCRect rects[9];
    CutNineRects(rect, m_capInsetsInternal, rotated, rects);
    // The rects arrive in CutNineRects' order, and the z orders are 0 for the centre, 1 for the
    // edges and 2 for the corners.
    m_centre = MakePart(m_scale9Image, rects[0], rotated, 0, kCentre);
    m_top = MakePart(m_scale9Image, rects[1], rotated, 1, kTop);
    m_bottom = MakePart(m_scale9Image, rects[2], rotated, 1, kBottom);
    m_left = MakePart(m_scale9Image, rects[3], rotated, 1, kLeft);
    m_right = MakePart(m_scale9Image, rects[4], rotated, 1, kRight);
    m_topLeft = MakePart(m_scale9Image, rects[5], rotated, 2, kTopLeft);
    m_topRight = MakePart(m_scale9Image, rects[6], rotated, 2, kTopRight);
    m_bottomLeft = MakePart(m_scale9Image, rects[7], rotated, 2, kBottomLeft);
    m_bottomRight = MakePart(m_scale9Image, rects[8], rotated, 2, kBottomRight);

    // The content size is reset to the image size; setCapInsets puts its saved size back
    // afterwards.
    setContentSize(rect.size);
    addChild(m_scale9Image);

    if (m_bSpritesGenerated) {
        setOpacity(opacity);
        setColor(color);
    }
    m_bSpritesGenerated = true;
    return true;
}

void CCScale9Sprite::setSpriteFrame(CCSpriteFrame* spriteFrame) {
    if (!spriteFrame || !spriteFrame->getTexture()) return;
    CCSpriteBatchNode* batchnode = CCSpriteBatchNode::createWithTexture(spriteFrame->getTexture(), kPartCapacity);
    if (!batchnode) return;
    // A new frame always starts with thirds, and the inset fields are cleared so later inset
    // setters start from none.
    updateWithBatchNode(batchnode, spriteFrame->getRect(), spriteFrame->isRotated(), CCRectZero);
    m_insetLeft = 0;
    m_insetTop = 0;
    m_insetRight = 0;
    m_insetBottom = 0;
}

// ===== size and insets =====

void CCScale9Sprite::setPreferredSize(CCSize size) {
    setContentSize(size);
    m_preferredSize = size;
}

void CCScale9Sprite::setCapInsets(CCRect capInsets) {
    if (!m_scale9Image) return;
    // The rebuild resets the content size, so the current size is saved and put back. Without an
    // image nothing changes.
    CCSize contentSize = m_obContentSize;
    updateWithBatchNode(m_scale9Image, m_spriteRect, m_bSpriteFrameRotated, capInsets);
    setContentSize(contentSize);
}

void CCScale9Sprite::setInsetLeft(float value) {
    // Each inset setter rebuilds all nine parts at once, so setting four insets rebuilds four
    // times.
    m_insetLeft = value;
    updateCapInset();
}

void CCScale9Sprite::setInsetTop(float value) {
    m_insetTop = value;
    updateCapInset();
}

void CCScale9Sprite::setInsetRight(float value) {
    m_insetRight = value;
    updateCapInset();
}

void CCScale9Sprite::setInsetBottom(float value) {
    m_insetBottom = value;
    updateCapInset();
}

void CCScale9Sprite::updateCapInset() {
    CCRect insets;
    // All-zero insets give a zero rect, which means thirds. Otherwise, unrotated: a 90×60 rect
    // with left 10, right 20, top 5 and bottom 15 gives (10, 5, 60, 40). Rotated: the bottom inset
    // becomes x and the left inset becomes y.
    if (m_insetLeft == 0 && m_insetTop == 0 && m_insetRight == 0 && m_insetBottom == 0) {
        insets = CCRectZero;
    } else {
        const float w = m_spriteRect.size.width;
        const float h = m_spriteRect.size.height;
        if (m_bSpriteFrameRotated) {
            insets = CCRect(m_insetBottom, m_insetLeft, w - m_insetRight - m_insetLeft, h - m_insetTop - m_insetBottom);
        } else {
            insets = CCRect(m_insetLeft, m_insetTop, w - m_insetLeft - m_insetRight, h - m_insetTop - m_insetBottom);
        }
    }
    setCapInsets(insets);
}

// ===== layout =====

void CCScale9Sprite::setContentSize(const CCSize& size) {
    CCNode::setContentSize(size);
    // The layout waits for the next visit, so several size changes in one frame cost one layout.
    m_positionsAreDirty = true;
}

void CCScale9Sprite::prefetchParts() const {
    // The batch node and the nine parts lie apart in the heap, and the layout's
    // setters would wait for each part in turn: ask for all of them at once.
    prefetchHead(m_scale9Image);
    const CCSprite* parts[] = {m_centre,  m_top,      m_bottom,     m_left,       m_right,
                               m_topLeft, m_topRight, m_bottomLeft, m_bottomRight};
    for (const CCSprite* part : parts) prefetchHead(part);
}

void CCScale9Sprite::visit() {
    if (m_positionsAreDirty) {
        prefetchParts();
        updatePositions();
        m_positionsAreDirty = false;
    }
    CCNodeRGBA::visit();
}

void CCScale9Sprite::updatePositions() {
    // Without the four corners and the centre nothing is laid out.
    if (!(m_topLeft && m_topRight && m_bottomRight && m_bottomLeft && m_centre)) return;
    const CCSize size = m_obContentSize;
    const CCSize centreSize = m_centre->getContentSize();
    // A centre without width or height cannot stretch: it is scaled to nothing.
    const float sizableWidth = size.width - m_topLeft->getContentSize().width - m_topRight->getContentSize().width;
    const float sizableHeight =
        size.height - m_topLeft->getContentSize().height - m_bottomRight->getContentSize().height;
    const float horizontalScale = centreSize.width > 0 ? sizableWidth / centreSize.width : 0;
    const float verticalScale = centreSize.height > 0 ? sizableHeight / centreSize.height : 0;
    m_centre->setScaleX(horizontalScale);
    m_centre->setScaleY(verticalScale);

    const float rescaledWidth = centreSize.width * horizontalScale;
    const float rescaledHeight = centreSize.height * verticalScale;
    const float leftWidth = m_bottomLeft->getContentSize().width;
    const float bottomHeight = m_bottomLeft->getContentSize().height;

    CCSprite* parts[] = {m_bottomLeft, m_bottomRight, m_topLeft, m_topRight, m_left,
                         m_right,      m_bottom,      m_top,     m_centre};
    // A zero anchor makes each position below the lower-left corner of its part.
    for (CCSprite* part : parts) {
        if (part) part->setAnchorPoint(CCPointZero);
    }
    m_bottomLeft->setPosition(CCPoint(0, 0));
    // Positions are measured from the bottom-left corner: in the example above, the right column
    // is at x = 30 + 140 = 170 and the top row at y = 20 + 60 = 80. Edges stretch along one axis
    // only.
    m_bottomRight->setPosition(CCPoint(leftWidth + rescaledWidth, 0));
    m_topLeft->setPosition(CCPoint(0, bottomHeight + rescaledHeight));
    m_topRight->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight + rescaledHeight));
    if (m_left) {
        m_left->setPosition(CCPoint(0, bottomHeight));
        m_left->setScaleY(verticalScale);
    }
    if (m_right) {
        m_right->setPosition(CCPoint(leftWidth + rescaledWidth, bottomHeight));
        m_right->setScaleY(verticalScale);
    }
    if (m_bottom) {
        m_bottom->setPosition(CCPoint(leftWidth, 0));
        m_bottom->setScaleX(horizontalScale);
    }
    if (m_top) {
        m_top->setPosition(CCPoint(leftWidth, bottomHeight + rescaledHeight));
        m_top->setScaleX(horizontalScale);
    }
    m_centre->setPosition(CCPoint(leftWidth, bottomHeight));
}

// ===== colour and opacity =====

template <typename F>
void CCScale9Sprite::forEachPart(F apply) {
    // Only the batch's children, which are the parts, are visited, and a child without colour and
    // opacity is skipped. Every caller checks the batch pointer first.
    CCArray* children = m_scale9Image->getChildren();
    if (!children) return;
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) apply(rgba);
    }
}

void CCScale9Sprite::setOpacity(unsigned char opacity) {
    if (!m_scale9Image) return;
    m_cOpacity = opacity;
    forEachPart([opacity](CCRGBAProtocol* part) { part->setOpacity(opacity); });
}

void CCScale9Sprite::setColor(const ccColor3B& color) {
    if (!m_scale9Image) return;
    m_tColorUnmodified = color;
    forEachPart([color](CCRGBAProtocol* part) { part->setColor(color); });
}

void CCScale9Sprite::setOpacityModifyRGB(bool bValue) {
    if (!m_scale9Image) return;
    m_bIsOpacityModifyRGB = bValue;
    forEachPart([bValue](CCRGBAProtocol* part) { part->setOpacityModifyRGB(bValue); });
}

void CCScale9Sprite::updateDisplayedOpacity(unsigned char parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    // The parent's opacity goes to the parts directly and also replaces the value stored by
    // setOpacity.
    setOpacity(parentOpacity);
}

void CCScale9Sprite::updateDisplayedColor(const ccColor3B& parentColor) {
    CCNodeRGBA::updateDisplayedColor(parentColor);
    // Likewise the parent's colour goes to the parts and replaces the stored colour.
    setColor(parentColor);
}

}  // namespace extension
}  // namespace e2d
