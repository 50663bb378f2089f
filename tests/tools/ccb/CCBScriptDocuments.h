// Scene documents read by scripts through a layer proxy (the owner of the read): a
// scene with a menu item, a button, an owner member, a timeline callback and a nested
// document; and a large sheet of nodes with callbacks. Tests, the benchmark and the
// sample's scene generator write them.
#pragma once

#include <string>

#include "ccb/CCBSampleDocuments.h"

namespace rztest {

constexpr uint32_t kScriptTargetOwner = 2;

// A node document's root: a "CCNode" of the given size with the rotation given.
inline CCBBytes proxyNestedDocument(float fRotation = 30) {
    CCBFileWriter w;
    writeNoTimelines(w);
    w.writeNodeHead("CCNode");
    w.writeUInt(0);
    w.writePropertyCounts(2);
    w.writePropertyHead(kSampleSize, "contentSize");
    w.writeSize(16, 16, 0);
    w.writePropertyHead(kSampleDegrees, "rotation");
    w.writeFloat(fRotation);
    w.writeUInt(0);
    return w.finish();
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
    w.writeUInt(1);  // the root's timelines: "other" turns it
    w.writeUInt(1);
    w.writeUInt(1);
    w.writeCachedString("rotation");
    w.writeUInt(kSampleDegrees);
    w.writeUInt(2);
    w.writeKeyframeHead(0, 1);
    w.writeFloat(0);
    w.writeKeyframeHead(0.25f, 1);
    w.writeFloat(90);
    w.writePropertyCounts(2);
    w.writePropertyHead(kSampleSize, "contentSize");
    w.writeSize(at.width, at.height, 0);
    w.writePropertyHead(kSampleDegrees, "rotation");
    w.writeFloat(0);
    w.writeUInt(3);

    w.writeNodeHead("CCMenu");
    w.writeUInt(0);
    w.writePropertyCounts(1);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(0, 0, 0);
    w.writeUInt(1);
    w.writeNodeHead("CCMenuItemImage", kScriptTargetOwner, "item");
    w.writeUInt(0);
    w.writePropertyCounts(3);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(at.itemX, at.itemY, 0);
    w.writePropertyHead(kSampleSize, "contentSize");
    w.writeSize(at.side, at.side, 0);
    w.writePropertyHead(kSampleBlock, "block");
    w.writeBlock("onItem", kScriptTargetOwner);
    w.writeUInt(0);

    w.writeNodeHead("CCControlButton");
    w.writeUInt(0);
    w.writePropertyCounts(3);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(at.buttonX, at.buttonY, 0);
    w.writePropertyHead(kSampleSize, "preferedSize");
    w.writeSize(at.side, at.side, 0);
    w.writePropertyHead(kSampleBlockCCControl, "ccControl");
    w.writeBlockCCControl("onButton", kScriptTargetOwner, 32);
    w.writeUInt(0);

    w.writeNodeHead("CCBFile");
    w.writeUInt(0);
    w.writePropertyCounts(1);
    w.writePropertyHead(kSampleCCBFile, "ccbFile");
    w.writeCachedString(nestedFile);
    w.writeUInt(0);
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
    w.writeNodeHead("CCNode");
    w.writeUInt(0);
    w.writePropertyCounts(0);
    w.writeUInt(uint32_t(count));
    for (int i = 0; i < count; ++i) {
        w.writeNodeHead("CCNode");
        w.writeUInt(0);
        w.writePropertyCounts(3);
        w.writePropertyHead(kSamplePosition, "position");
        w.writePosition(float(i % 20 * 8), float(i / 20 * 8), 0);
        w.writePropertyHead(kSampleSize, "contentSize");
        w.writeSize(8, 8, 0);
        w.writePropertyHead(kSampleDegrees, "rotation");
        w.writeFloat(float(i % 360));
        if (i < callbacks) {
            w.writeUInt(1);
            w.writeNodeHead("CCMenuItemImage");
            w.writeUInt(0);
            w.writePropertyCounts(1);
            w.writePropertyHead(kSampleBlock, "block");
            w.writeBlock("onItem" + std::to_string(i), kScriptTargetOwner);
            w.writeUInt(0);
        } else {
            w.writeUInt(0);
        }
    }
    return w.finish();
}

}  // namespace rztest
