// Scene documents read by scripts through a layer proxy (the owner of the read): a
// scene with a menu item, a button, an owner member, a timeline callback and a nested
// document; and a large sheet of nodes with callbacks. Tests, the benchmark and the
// sample's scene generator write them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ccb/CCBSampleDocuments.h"

namespace rztest {

constexpr uint32_t kScriptTargetOwner = 2;

// A node document's root: a "CCNode" of the given size with the rotation given.
inline CCBBytes proxyNestedDocument(float fRotation = 30) {
    CCBFileWriter w;
    writeNoTimelines(w);
    w.writePlainNodeHead("CCNode", 2);
    w.writePropertyHead(kSampleSize, "contentSize");
    w.writeSize(16, 16, 0);
    w.writePropertyHead(kSampleDegrees, "rotation");
    w.writeFloat(fRotation);
    w.writeUInt(0);
    return w.finish();
}

// A "CCMenu" at its parent's origin holding one "CCMenuItemImage", assigned to the
// owner's member of that name, up to the item's property counts; its properties and
// its children's count follow.
inline void writeMenuItemHead(CCBFileWriter& w, const std::string& member, uint32_t properties) {
    w.writePlainNodeHead("CCMenu", 1);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(0, 0, 0);
    w.writeUInt(1);
    w.writeNodeHead("CCMenuItemImage", kScriptTargetOwner, member);
    w.writeUInt(0);
    w.writePropertyCounts(properties);
}

// Where proxySceneDocument puts its two tappable nodes (anchored at their centres, 40
// points square, in a root of the given size).
struct ProxySceneLayout {
    float itemX = 32, itemY = 32, buttonX = 96, buttonY = 96, side = 40, width = 128, height = 128;
};

// A root "CCNode" holding a "CCMenu" with a "CCMenuItemImage" (block "onItem" to the
// owner, assigned to the owner's member "item"), a "CCControlButton" (ccControl
// "onButton" to the owner on touch-up-inside, 32) and a "CCBFile" embedding
// nestedFile. Timelines: "main" (id 0, 0.5 s, a callback "onTick" to the owner at
// 0.25 s) and "other" (id 1, 0.25 s, the root's rotation from 0 to 90); none plays by
// itself.
inline CCBBytes proxySceneDocument(const std::string& nestedFile, const ProxySceneLayout& at = {}) {
    CCBFileWriter w;
    w.writeUInt(2);
    w.writeTimeline(0.5f, "main", 0, -1, {{0.25f, "onTick", kScriptTargetOwner}});
    w.writeTimeline(0.25f, "other", 1, -1);
    w.writeSInt(-1);
    w.writeNodeHead("CCNode");
    // The root's timelines: "other" turns it.
    writeNodeTimelines(w, {{1, {{"rotation", kSampleDegrees, {{0, keyFloat(0)}, {0.25f, keyFloat(90)}}}}}});
    w.writePropertyCounts(2);
    w.writePropertyHead(kSampleSize, "contentSize");
    w.writeSize(at.width, at.height, 0);
    w.writePropertyHead(kSampleDegrees, "rotation");
    w.writeFloat(0);
    w.writeUInt(3);

    writeMenuItemHead(w, "item", 3);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(at.itemX, at.itemY, 0);
    w.writePropertyHead(kSampleSize, "contentSize");
    w.writeSize(at.side, at.side, 0);
    w.writePropertyHead(kSampleBlock, "block");
    w.writeBlock("onItem", kScriptTargetOwner);
    w.writeUInt(0);

    w.writePlainNodeHead("CCControlButton", 3);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(at.buttonX, at.buttonY, 0);
    w.writePropertyHead(kSampleSize, "preferedSize");
    w.writeSize(at.side, at.side, 0);
    w.writePropertyHead(kSampleBlockCCControl, "ccControl");
    w.writeBlockCCControl("onButton", kScriptTargetOwner, 32);
    w.writeUInt(0);

    writeCCBFileNode(w, nestedFile);
    return w.finish();
}

// A root "CCNode" holding `count` "CCNode" children, each with a position, a size and
// a rotation; the first `callbacks` of them carry a "CCMenuItemImage" child whose
// block goes to the owner (selector "onItem<i>"). One timeline "main" of 1 s.
inline CCBBytes callbackSheetDocument(int count, int callbacks) {
    CCBFileWriter w;
    w.writeUInt(1);
    w.writeTimeline(1, "main", 0, -1, {{0.5f, "onHalf", kScriptTargetOwner}});
    w.writeSInt(-1);
    w.writePlainNodeHead("CCNode", 0);
    w.writeUInt(uint32_t(count));
    for (int i = 0; i < count; ++i) {
        w.writePlainNodeHead("CCNode", 3);
        w.writePropertyHead(kSamplePosition, "position");
        w.writePosition(float(i % 20 * 8), float(i / 20 * 8), 0);
        w.writePropertyHead(kSampleSize, "contentSize");
        w.writeSize(8, 8, 0);
        w.writePropertyHead(kSampleDegrees, "rotation");
        w.writeFloat(float(i % 360));
        if (i < callbacks) {
            w.writeUInt(1);
            w.writePlainNodeHead("CCMenuItemImage", 1);
            w.writePropertyHead(kSampleBlock, "block");
            w.writeBlock("onItem" + std::to_string(i), kScriptTargetOwner);
            w.writeUInt(0);
        } else {
            w.writeUInt(0);
        }
    }
    return w.finish();
}

// ---- the sample gallery's scene file: gen_gallery_scene samples/bundle/ccb

constexpr uint32_t kPercentPosition = 4;
constexpr uint32_t kPercentSize = 1;

// The badge the gallery's scene embeds: a leaf turning for ever (its own timeline
// "spin", chained to itself and played by itself).
inline CCBBytes galleryBadgeDocument(const std::string& sheet) {
    CCBFileWriter w;
    w.writeUInt(1);
    w.writeTimeline(2, "spin", 0, 0);
    w.writeSInt(0);
    w.writePlainNodeHead("CCNode", 0);
    w.writeUInt(1);
    w.writeNodeHead("CCSprite");
    writeNodeTimelines(w, {{0, {{"rotation", kSampleDegrees, {{0, keyFloat(0)}, {2, keyFloat(360)}}}}}});
    w.writePropertyCounts(2);
    w.writePropertyHead(kSampleSpriteFrame, "displayFrame");
    w.writeSpriteFrame(sheet, "leaf.png");
    w.writePropertyHead(kSampleScaleLock, "scale");
    w.writeScaleLock(3, 3, 0);
    w.writeUInt(0);
    return w.finish();
}

// The gallery scene's title label, the owner's member "title".
inline void writeGalleryTitle(CCBFileWriter& w) {
    w.writeNodeHead("CCLabelTTF", kScriptTargetOwner, "title");
    w.writeUInt(0);
    w.writePropertyCounts(4);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(50, 88, kPercentPosition);
    w.writePropertyHead(kSampleText, "string");
    w.writeCachedString("Scene file");
    w.writePropertyHead(kSampleFontTTF, "fontName");
    w.writeCachedString("");
    w.writePropertyHead(kSampleFloatScale, "fontSize");
    w.writeFloatScale(22, 0);
    w.writeUInt(0);
}

// The gallery scene's star: "intro" fades it in and turns it, "loop" swells and
// shrinks it.
inline void writeGalleryStar(CCBFileWriter& w, const std::string& sheet) {
    w.writeNodeHead("CCSprite");
    writeNodeTimelines(
        w, {{0,
             {{"opacity", kSampleByte, {{0, keyByte(0)}, {2, keyByte(255)}}},
              {"rotation", kSampleDegrees, {{0, keyFloat(0)}, {2, keyFloat(360)}}}}},
            {1, {{"scale", kSampleScaleLock, {{0, keyPoint(4, 4)}, {1, keyPoint(6, 6)}, {2, keyPoint(4, 4)}}}}}});
    w.writePropertyCounts(4);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(50, 58, kPercentPosition);
    w.writePropertyHead(kSampleSpriteFrame, "displayFrame");
    w.writeSpriteFrame(sheet, "star.png");
    w.writePropertyHead(kSampleScaleLock, "scale");
    w.writeScaleLock(4, 4, 0);
    w.writePropertyHead(kSampleDegrees, "rotation");
    w.writeFloat(0);
    w.writeUInt(0);
}

// The gallery scene's menu: one item of the sheet's ball (block "onBall", the owner's
// member "ball").
inline void writeGalleryMenu(CCBFileWriter& w, const std::string& sheet) {
    writeMenuItemHead(w, "ball", 5);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(25, 24, kPercentPosition);
    w.writePropertyHead(kSampleScaleLock, "scale");
    w.writeScaleLock(3, 3, 0);
    w.writePropertyHead(kSampleSpriteFrame, "normalSpriteFrame");
    w.writeSpriteFrame(sheet, "ball.png");
    w.writePropertyHead(kSampleSpriteFrame, "selectedSpriteFrame");
    w.writeSpriteFrame(sheet, "star.png");
    w.writePropertyHead(kSampleBlock, "block");
    w.writeBlock("onBall", kScriptTargetOwner);
    w.writeUInt(0);
}

// The gallery scene's button on the sheet's box (ccControl "onButton" on touch-up-
// inside, the owner's member "button").
inline void writeGalleryButton(CCBFileWriter& w, const std::string& sheet) {
    w.writeNodeHead("CCControlButton", kScriptTargetOwner, "button");
    w.writeUInt(0);
    w.writePropertyCounts(6);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(75, 24, kPercentPosition);
    w.writePropertyHead(kSampleSpriteFrame, "backgroundSpriteFrame|1");
    w.writeSpriteFrame(sheet, "box.png");
    w.writePropertyHead(kSampleString, "title|1");
    w.writeCachedString("Tap");
    w.writePropertyHead(kSampleFloatScale, "titleTTFSize|1");
    w.writeFloatScale(26, 0);
    w.writePropertyHead(kSampleSize, "preferedSize");
    w.writeSize(96, 40, 0);
    w.writePropertyHead(kSampleBlockCCControl, "ccControl");
    w.writeBlockCCControl("onButton", kScriptTargetOwner, 32);
    w.writeUInt(0);
}

// The gallery's scene: a dark colour layer filling its parent with a title label
// (the owner's member "title"), a star that the timeline "intro" (id 0, 2 s, played by
// itself) fades in and turns, then "loop" (id 1, 2 s, chained to itself) swells and
// shrinks; a menu item of the sheet's ball (block "onBall"), a button on the sheet's
// box (ccControl "onButton", touch-up-inside) and the embedded badge. The timelines
// call the owner: "onStarShown" at 1.5 s of "intro", "onPulse" at 1 s of "loop".
inline CCBBytes gallerySceneDocument(const std::string& sheet, const std::string& badgeFile) {
    CCBFileWriter w;
    w.writeUInt(2);
    w.writeTimeline(2, "intro", 0, 1, {{1.5f, "onStarShown", kScriptTargetOwner}});
    w.writeTimeline(2, "loop", 1, 1, {{1, "onPulse", kScriptTargetOwner}});
    w.writeSInt(0);
    w.writePlainNodeHead("CCLayerColor", 3);
    w.writePropertyHead(kSampleSize, "contentSize");
    w.writeSize(100, 100, kPercentSize);
    w.writePropertyHead(kSampleColor3, "color");
    w.writeColor3(24, 32, 64);
    w.writePropertyHead(kSampleByte, "opacity");
    w.writeByte(255);
    w.writeUInt(5);
    writeGalleryTitle(w);
    writeGalleryStar(w, sheet);
    writeGalleryMenu(w, sheet);
    writeGalleryButton(w, sheet);

    w.writePlainNodeHead("CCBFile", 2);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(85, 80, kPercentPosition);
    w.writePropertyHead(kSampleCCBFile, "ccbFile");
    w.writeCachedString(badgeFile);
    w.writeUInt(0);
    return w.finish();
}

}  // namespace rztest
