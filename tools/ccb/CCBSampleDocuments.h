// Sample scene documents made with the writer: a node with one property of every
// type, timelines with keyframes of every value kind, nested documents, a
// script-controlled document and a sheet of sprites. Tests read them, the fuzz
// corpus is generated from them and the benchmark reads the sprite sheet.
#pragma once

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ccb/CCBFileWriter.h"

namespace rztest {

using CCBBytes = std::vector<uint8_t>;

// Property type ids and keyframe easings as the format numbers them.
enum CCBSampleType : uint32_t {
    kSamplePosition = 0,
    kSampleSize,
    kSamplePoint,
    kSamplePointLock,
    kSampleScaleLock,
    kSampleDegrees,
    kSampleInteger,
    kSampleFloat,
    kSampleFloatVar,
    kSampleBool,
    kSampleSpriteFrame,
    kSampleTexture,
    kSampleByte,
    kSampleColor3,
    kSampleColor4FVar,
    kSampleFlip,
    kSampleBlendFunc,
    kSampleFntFile,
    kSampleText,
    kSampleFontTTF,
    kSampleIntegerLabeled,
    kSampleBlock,
    kSampleAnimation,
    kSampleCCBFile,
    kSampleString,
    kSampleBlockCCControl,
    kSampleFloatScale,
    kSampleFloatXY,
    kSampleTypeCount
};

// Timelines, then the auto-play id: none of either.
inline void writeNoTimelines(CCBFileWriter& w) {
    w.writeUInt(0);
    w.writeSInt(-1);
}

// A node's timelines, by timeline id: property tracks of (name, type, keyframes); each
// keyframe is a time and a writer of its value. Linear easing throughout.
struct ScriptKeyframe {
    float time;
    std::function<void(CCBFileWriter&)> value;
};
struct ScriptTrack {
    std::string name;
    uint32_t type;
    std::vector<ScriptKeyframe> keys;
};
inline void writeNodeTimelines(CCBFileWriter& w, const std::vector<std::pair<uint32_t, std::vector<ScriptTrack>>>& seqs) {
    w.writeUInt(uint32_t(seqs.size()));
    for (const auto& seq : seqs) {
        w.writeUInt(seq.first);
        w.writeUInt(uint32_t(seq.second.size()));
        for (const ScriptTrack& t : seq.second) {
            w.writeCachedString(t.name);
            w.writeUInt(t.type);
            w.writeUInt(uint32_t(t.keys.size()));
            for (const ScriptKeyframe& k : t.keys) {
                w.writeKeyframeHead(k.time, 1);
                k.value(w);
            }
        }
    }
}
inline std::function<void(CCBFileWriter&)> keyFloat(float f) {
    return [f](CCBFileWriter& w) { w.writeFloat(f); };
}
inline std::function<void(CCBFileWriter&)> keyPoint(float x, float y) {
    return [x, y](CCBFileWriter& w) { w.writePoint(x, y); };
}
inline std::function<void(CCBFileWriter&)> keyByte(uint8_t b) {
    return [b](CCBFileWriter& w) { w.writeByte(b); };
}

// A leaf "CCBFile" node embedding the file: no timelines, that one property.
inline void writeCCBFileNode(CCBFileWriter& w, const std::string& file) {
    w.writePlainNodeHead("CCBFile", 1);
    w.writePropertyHead(kSampleCCBFile, "ccbFile");
    w.writeCachedString(file);
    w.writeUInt(0);
}

// The names files give a plain node's properties, by type.
inline const char* samplePropertyName(uint32_t type) {
    static const char* const names[kSampleTypeCount] = {
        "position",   "contentSize", "anchorPoint", "lockedPoint",  "scale",     "rotation", "tag",
        "speed",      "life",        "visible",     "displayFrame", "texture",   "opacity",  "color",
        "startColor", "flip",        "blendFunc",   "fntFile",      "string",    "fontName", "alignment",
        "block",      "animation",   "ccbFile",     "label",        "ccControl", "fontSize", "skew"};
    return type < kSampleTypeCount ? names[type] : "mystery";
}

// One value of the type. Files, sheets and selectors are named by the arguments, so a
// test may leave them empty (nothing is looked up) or point them at its own files.
struct CCBSampleResources {
    std::string sheet, frame, texture, animationFile, animationName, nestedFile, selector;
};

inline void writeSampleValue(CCBFileWriter& w, uint32_t type, const CCBSampleResources& res = {}) {
    switch (type) {
        case kSamplePosition: return w.writePosition(10, 20, 1);
        case kSampleSize: return w.writeSize(50, 25, 0);
        case kSamplePoint: return w.writePoint(0.5f, 0.25f);
        case kSamplePointLock: return w.writePoint(1, -1);
        case kSampleScaleLock: return w.writeScaleLock(2, 3, 1);
        case kSampleDegrees: return w.writeFloat(45);
        case kSampleInteger: return w.writeInteger(7);
        case kSampleFloat: return w.writeFloat(1.5f);
        case kSampleFloatVar: return w.writeFloatVar(3, 0.5f);
        case kSampleBool: return w.writeBool(true);
        case kSampleSpriteFrame: return w.writeSpriteFrame(res.sheet, res.frame);
        case kSampleTexture: return w.writeCachedString(res.texture);
        case kSampleByte: return w.writeByte(200);
        case kSampleColor3: return w.writeColor3(255, 128, 0);
        case kSampleColor4FVar: return w.writeColor4FVar({1, 0.5f, 0, 1}, {0, 0, 0.25f, 0});
        case kSampleFlip: return w.writeFlip(true, false);
        case kSampleBlendFunc: return w.writeBlendFunc(1, 771);
        case kSampleFntFile: return w.writeCachedString("font.fnt");
        case kSampleText: return w.writeCachedString("Hello");
        case kSampleFontTTF: return w.writeCachedString("Arial");
        case kSampleIntegerLabeled: return w.writeInteger(-3);
        case kSampleBlock: return w.writeBlock(res.selector, 1);
        case kSampleAnimation: return w.writeAnimation(res.animationFile, res.animationName);
        case kSampleCCBFile: return w.writeCachedString(res.nestedFile);
        case kSampleString: return w.writeCachedString("gold");
        case kSampleBlockCCControl: return w.writeBlockCCControl(res.selector, 2, 32);
        case kSampleFloatScale: return w.writeFloatScale(12, 1);
        case kSampleFloatXY: return w.writePoint(5, -5);
        default: return;
    }
}

// A node record of the class without timelines, with one property of every type
// (under the plain-node names) and no children.
inline void writeEveryPropertyNode(CCBFileWriter& w, const std::string& className, const CCBSampleResources& res = {}) {
    w.writePlainNodeHead(className, kSampleTypeCount);
    for (uint32_t type = 0; type < kSampleTypeCount; ++type) {
        w.writePropertyHead(type, samplePropertyName(type));
        writeSampleValue(w, type, res);
    }
    w.writeUInt(0);
}

inline CCBBytes everyPropertyDocument(const std::string& className, const CCBSampleResources& res = {}) {
    CCBFileWriter w;
    writeNoTimelines(w);
    writeEveryPropertyNode(w, className, res);
    return w.finish();
}

// Two timelines (the second chained to itself, auto-played) with callbacks and sounds,
// and a root animating position, scale, rotation, opacity, colour, visibility, skew
// and its frame in the first, with the base value of each property in its list.
inline CCBBytes timelineDocument(const std::string& className) {
    CCBFileWriter w;
    w.writeUInt(2);
    w.writeTimeline(2, "intro", 0, 1, {{0, "onStart", 1}, {2, "onEnd", 2}}, {{1, "boom.wav", 1, 0, 0.5f}});
    w.writeTimeline(1, "loop", 1, 1);
    w.writeSInt(1);
    w.writeNodeHead(className);
    const uint32_t animated[] = {kSamplePosition, kSampleScaleLock, kSampleDegrees, kSampleByte,
                                 kSampleColor3,   kSampleBool,      kSampleFloatXY, kSampleSpriteFrame};
    w.writeUInt(1);
    w.writeUInt(0);
    w.writeUInt(uint32_t(sizeof animated / sizeof animated[0]));
    for (uint32_t type : animated) {
        w.writeCachedString(samplePropertyName(type));
        w.writeUInt(type);
        w.writeUInt(2);
        for (int k = 0; k < 2; ++k) {
            w.writeKeyframeHead(float(k), k == 0 ? 4 : 1, 2);  // EaseInOut with rate 2, then Linear
            switch (type) {
                case kSamplePosition:
                case kSampleScaleLock:
                case kSampleFloatXY: w.writePoint(float(10 * k), float(5 * k)); break;
                case kSampleDegrees: w.writeFloat(float(90 * k)); break;
                case kSampleByte: w.writeByte(uint8_t(255 - 100 * k)); break;
                case kSampleColor3: w.writeColor3(uint8_t(255 * k), 0, 0); break;
                case kSampleBool: w.writeBool(k == 0); break;
                case kSampleSpriteFrame: w.writeSpriteFrame("", ""); break;
                default: break;
            }
        }
    }
    const uint32_t base[] = {kSamplePosition, kSampleScaleLock, kSampleDegrees, kSampleBool, kSampleFloatXY};
    w.writePropertyCounts(uint32_t(sizeof base / sizeof base[0]));
    for (uint32_t type : base) {
        w.writePropertyHead(type, samplePropertyName(type));
        writeSampleValue(w, type);
    }
    w.writeUInt(0);
    return w.finish();
}

// A document whose root offers "position" as an extra property, and one that embeds
// it (file name given) through a placeholder overriding "rotation" and "position".
inline CCBBytes embeddedDocument(const std::string& className) {
    CCBFileWriter w;
    writeNoTimelines(w);
    w.writePlainNodeHead(className, 1, 1);
    w.writePropertyHead(kSampleDegrees, "rotation");
    w.writeFloat(30);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(1, 2, 0);
    w.writeUInt(0);
    return w.finish();
}

inline CCBBytes embeddingDocument(const std::string& rootClass, const std::string& nestedFile) {
    CCBFileWriter w;
    writeNoTimelines(w);
    w.writePlainNodeHead(rootClass, 0);
    w.writeUInt(1);
    w.writePlainNodeHead("CCBFile", 1, 2);
    w.writePropertyHead(kSampleCCBFile, "ccbFile");
    w.writeCachedString(nestedFile);
    w.writePropertyHead(kSampleDegrees, "rotation");
    w.writeFloat(90);
    w.writePropertyHead(kSamplePosition, "position");
    w.writePosition(100, 200, 0);
    w.writeUInt(0);
    return w.finish();
}

// A script-controlled document: a controller name, outlets to the root and the owner,
// menu and control blocks to both, and a timeline callback.
inline CCBBytes scriptDocument(const std::string& className) {
    CCBFileWriter w(true);
    w.writeUInt(1);
    w.writeTimeline(1, "main", 0, -1, {{0.5f, "onHalf", 1}});
    w.writeSInt(0);
    w.writeNodeHead(className, 1, "self", "MainController");
    w.writeUInt(0);
    w.writePropertyCounts(2);
    w.writePropertyHead(kSampleBlock, "block");
    w.writeBlock("onMenu", 1);
    w.writePropertyHead(kSampleBlockCCControl, "ccControl");
    w.writeBlockCCControl("onControl", 2, 64);
    w.writeUInt(1);
    w.writeNodeHead(className, 2, "child");
    w.writeUInt(0);
    w.writePropertyCounts(0);
    w.writeUInt(0);
    return w.finish();
}

// A root of the root class holding `count` children of the sprite class, each with a
// position, a frame of the sheet, a colour and a three-keyframe timeline of position
// and colour, played automatically unless bAutoPlay is false.
inline CCBBytes spriteSheetDocument(const std::string& rootClass, const std::string& spriteClass, int count,
                                    const std::string& sheet, const std::vector<std::string>& frames,
                                    bool bAutoPlay = true) {
    CCBFileWriter w;
    w.writeUInt(1);
    w.writeTimeline(3, "play", 0, -1);
    w.writeSInt(bAutoPlay ? 0 : -1);
    w.writePlainNodeHead(rootClass, 0);
    w.writeUInt(uint32_t(count));
    for (int i = 0; i < count; ++i) {
        const float x = float(i % 40 * 16), y = float(i / 40 * 16);
        w.writeNodeHead(spriteClass);
        w.writeUInt(1);
        w.writeUInt(0);
        w.writeUInt(2);
        w.writeCachedString("position");
        w.writeUInt(kSamplePosition);
        w.writeUInt(3);
        for (int k = 0; k < 3; ++k) {
            w.writeKeyframeHead(float(k), 1);
            w.writePoint(x + float(8 * k), y + float(4 * k));
        }
        w.writeCachedString("color");
        w.writeUInt(kSampleColor3);
        w.writeUInt(3);
        for (int k = 0; k < 3; ++k) {
            w.writeKeyframeHead(float(k), 1);
            w.writeColor3(uint8_t(255 - 100 * k), uint8_t(i % 256), uint8_t(100 * k));
        }
        w.writePropertyCounts(3);
        w.writePropertyHead(kSamplePosition, "position");
        w.writePosition(x, y, 0);
        w.writePropertyHead(kSampleSpriteFrame, "displayFrame");
        w.writeSpriteFrame(sheet, frames[size_t(i) % frames.size()]);
        w.writePropertyHead(kSampleColor3, "color");
        w.writeColor3(255, uint8_t(i % 256), 0);
        w.writeUInt(0);
    }
    return w.finish();
}

// The fuzz seeds: every property type (with and without files named), timelines,
// nested documents (the fuzz target serves "self.ccbi" as the input itself and every
// other nested name as embeddedDocument), a script-controlled document and a small
// sheet of sprites, all of the stock class names "CCNode" and "CCBFile".
inline std::vector<std::pair<std::string, CCBBytes>> ccbSeedDocuments() {
    CCBSampleResources named;
    named.sheet = "sheet.plist";
    named.frame = "hero_1.png";
    named.texture = "hero.png";
    named.animationFile = "anims/walk.plist";
    named.animationName = "walk";
    named.nestedFile = "sub.ccb";
    named.selector = "onTap";
    CCBSampleResources self = named;
    self.nestedFile = "self.ccb";
    return {
        {"every_property.ccbi", everyPropertyDocument("CCNode")},
        {"every_property_named.ccbi", everyPropertyDocument("CCNode", named)},
        {"every_property_self.ccbi", everyPropertyDocument("CCNode", self)},
        {"timelines.ccbi", timelineDocument("CCNode")},
        {"embedded.ccbi", embeddedDocument("CCNode")},
        {"embedding.ccbi", embeddingDocument("CCNode", "sub.ccb")},
        {"script.ccbi", scriptDocument("CCNode")},
        {"sprites.ccbi", spriteSheetDocument("CCNode", "CCNode", 4, "sheet.plist", {"hero_1.png", "hero_2.png"})},
    };
}

// The generators' output: each named document written into the folder. 0, or 1 with
// "TOOL: cannot write PATH" on standard error at the first file that fails.
inline int writeDocumentFiles(const char* tool, const std::string& folder,
                              const std::vector<std::pair<std::string, CCBBytes>>& files) {
    for (const auto& file : files) {
        const std::string path = folder + "/" + file.first;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.second.data()), std::streamsize(file.second.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace rztest
