// Animations and the animation cache: delay units and durations, copies, the two
// animation-file formats, sheets loaded first and resolved beside the file.
#include "SpriteFixtures.h"
#include "base/CCArray.h"
#include "base/CCDictionary.h"
#include "base/CCString.h"
#include "sprites/CCAnimation.h"
#include "sprites/CCSpriteFrame.h"

using namespace e2d;
using rztest::Dict;
using rztest::Frame12;
using rztest::Key;
using rztest::Plist;
using rztest::Sheet;

namespace {

// Each test starts with a 4 x 4 white sheet and a format-1 plist naming frames a, b and c as 1 x 1
// rects at x 0, 1 and 2, its texture given as sheet.png beside the plist.
class AnimationTest : public rztest::SpriteGLTest {
protected:
    void SetUp() override {
        rztest::SpriteGLTest::SetUp();
        if (IsSkipped()) return;
        StripesPNG("anim/sheet.png", 4, 4, {0xFFFFFFFF});
        Write("anim/x.plist",
              Sheet(1, Frame12("a", "{{0,0},{1,1}}") + Frame12("b", "{{1,0},{1,1}}") + Frame12("c", "{{2,0},{1,1}}"),
                    "sheet.png"));
        m_cache = CCAnimationCache::sharedAnimationCache();
    }
    // Builds a plist array of names, used both for format-1 frame lists and for spritesheet lists.
    static std::string Names(const std::vector<std::string>& names) {
        std::string out = "<array>";
        for (const std::string& n : names) out += "<string>" + n + "</string>";
        return out + "</array>";
    }
    // One format-2 frame entry: the sprite frame's name and its delay units.
    static std::string Step(const std::string& frame, const std::string& units) {
        return "<dict>" + Key("spriteframe", frame) + Key("delayUnits", units) + "</dict>";
    }
    CCAnimationCache* m_cache = nullptr;
};

TEST_F(AnimationTest, DelayUnitsAndDurations) {
    CCTexture2D* t = Solid(4, 4, 1, 1, 1);
    CCArray* frames = CCArray::create();
    for (int i = 0; i < 3; ++i) frames->addObject(CCSpriteFrame::createWithTexture(t, CCRect(i, 0, 1, 1)));
    CCAnimation* simple = CCAnimation::createWithSpriteFrames(frames, 0.1f);
    // Three frames of one unit each: 3 units, 3 x 0.1 = 0.3 s, and one loop by default.
    EXPECT_FLOAT_EQ(3, simple->getTotalDelayUnits());
    EXPECT_EQ(1u, simple->getLoops());
    EXPECT_FLOAT_EQ(0.3f, simple->getDuration());

    CCArray* steps = CCArray::create();
    for (float units : {1.0f, 2.0f, 0.5f}) {
        CCAnimationFrame* f = new CCAnimationFrame();
        f->initWithSpriteFrame(static_cast<CCSpriteFrame*>(frames->objectAtIndex(0)), units, nullptr);
        steps->addObject(f);
        f->release();
    }
    CCAnimation* timed = CCAnimation::create(steps, 0.2f, 4);
    // Units 1 + 2 + 0.5 = 3.5, so the duration is 3.5 x 0.2 = 0.7 s, independent of the 4 loops.
    EXPECT_FLOAT_EQ(3.5f, timed->getTotalDelayUnits());
    EXPECT_FLOAT_EQ(0.7f, timed->getDuration());
    EXPECT_EQ(4u, timed->getLoops());
    CCAnimationFrame* first = static_cast<CCAnimationFrame*>(timed->getFrames()->objectAtIndex(0));
    // The animation holds copies: neither the animation frame nor its sprite frame is the object
    // passed in, yet the rect matches.
    EXPECT_NE(steps->objectAtIndex(0), first);
    EXPECT_NE(frames->objectAtIndex(0), first->getSpriteFrame());
    EXPECT_TRUE(first->getSpriteFrame()->getRect().equals(CCRect(0, 0, 1, 1)));

    timed->setRestoreOriginalFrame(true);
    // copy() returns an object the caller owns, hence the release; the units and the restore flag
    // carry over.
    CCAnimation* copy = static_cast<CCAnimation*>(timed->copy());
    EXPECT_FLOAT_EQ(3.5f, copy->getTotalDelayUnits());
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    copy->release();

    CCAnimation* empty = CCAnimation::create();
    EXPECT_EQ(0u, empty->getFrames()->count());
    // Frames added one at a time get one delay unit each, so two additions give 2 units.
    empty->addSpriteFrameWithTexture(t, CCRect(0, 0, 2, 2));
    empty->addSpriteFrameWithFileName("anim/sheet.png");
    EXPECT_EQ(2u, empty->getFrames()->count());
    EXPECT_FLOAT_EQ(2, empty->getTotalDelayUnits());
}

TEST_F(AnimationTest, FilesOfBothFormats) {
    // Format 1 names its sheets under properties; x.plist is resolved beside walk.plist in anim/.
    const std::string props1 = Dict("properties", Key("format", "1") + "<key>spritesheets</key>" + Names({"x.plist"}));
    Write(
        "anim/walk.plist",
        Plist(Dict("animations",
                   Dict("walk", "<key>frames</key>" + Names({"a", "missing", "c"}) + Key("delay", "0.25")) +
                       Dict("ghost", "<key>frames</key>" + Names({"missing"})) + Dict("noframes", Key("delay", "1"))) +
              props1));
    m_cache->addAnimationsWithFile("anim/walk.plist");
    CCAnimation* walk = m_cache->animationByName("walk");
    ASSERT_NE(nullptr, walk);
    // The unknown name is skipped, so walk keeps a and c and its second frame is c at x 2; ghost,
    // whose only frame is unknown, and noframes, which has no frame list, are not added at all.
    ASSERT_EQ(2u, walk->getFrames()->count());
    EXPECT_FLOAT_EQ(0.25f, walk->getDelayPerUnit());
    EXPECT_TRUE(static_cast<CCAnimationFrame*>(walk->getFrames()->objectAtIndex(1))
                    ->getSpriteFrame()
                    ->getRectInPixels()
                    .equals(CCRect(2, 0, 1, 1)));
    EXPECT_EQ(nullptr, m_cache->animationByName("ghost"));
    EXPECT_EQ(nullptr, m_cache->animationByName("noframes"));

    const std::string props2 = Dict("properties", Key("format", "2"));
    // The notification dictionary becomes the frame's user info.
    const std::string notification = "<dict>" + Key("spriteframe", "b") + Key("delayUnits", "2") +
                                     Dict("notification", Key("event", "step")) + "</dict>";
    Write("anim/v2.plist",
          Plist(Dict("animations",
                     Dict("run", "<key>frames</key><array>" + Step("a", "1") + notification + Step("zz", "3") +
                                     "</array>" + Key("delayPerUnit", "0.1") + Key("restoreOriginalFrame", "true")) +
                         Dict("forever", "<key>frames</key><array>" + Step("a", "1") + "</array>" + Key("loops", "0")) +
                         Dict("none", "<key>frames</key><array>" + Step("zz", "1") + "</array>" + Key("loops", "3"))) +
                props2));
    // This file lists no sheets; frames a, b and c are still in the sprite frame cache from the
    // first file.
    m_cache->addAnimationsWithFile("anim/v2.plist");
    CCAnimation* run = m_cache->animationByName("run");
    ASSERT_NE(nullptr, run);
    // zz is unknown and skipped, so run has a (1 unit) and b (2 units), 3 in all; loops defaults
    // to 1.
    EXPECT_EQ(1u, run->getLoops());
    EXPECT_TRUE(run->getRestoreOriginalFrame());
    ASSERT_EQ(2u, run->getFrames()->count());
    EXPECT_FLOAT_EQ(3, run->getTotalDelayUnits());
    CCAnimationFrame* step = static_cast<CCAnimationFrame*>(run->getFrames()->objectAtIndex(1));
    ASSERT_NE(nullptr, step->getUserInfo());
    EXPECT_STREQ("step", step->getUserInfo()->valueForKey("event")->getCString());
    EXPECT_EQ(0u, m_cache->animationByName("forever")->getLoops());
    // Unlike format 1, an animation whose frames are all unknown is still added, empty, with its
    // loops.
    ASSERT_NE(nullptr, m_cache->animationByName("none"));
    EXPECT_EQ(0u, m_cache->animationByName("none")->getFrames()->count());
    EXPECT_EQ(3u, m_cache->animationByName("none")->getLoops());
    // Animations hold copies: dropping the cached frames leaves them whole.
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
    // The frame of b still has the rect (1, 0, 1, 1) after the sprite frame cache was emptied.
    EXPECT_TRUE(step->getSpriteFrame()->getRectInPixels().equals(CCRect(1, 0, 1, 1)));
}

// Both bodies name a sheet but no format: the sheet is loaded either way, yet no animation is
// added, so the count stays 0.
TEST_F(AnimationTest, SheetsLoadFirstWhateverTheFormat) {
    struct Case {
        const char* what;
        const char* file;  // null: read from a dictionary without a file name
        const char* sheet;
        unsigned animations;
    } cases[] = {
        {"beside the file", "anim/only.plist", "x.plist", 0},
        {"without a file name", nullptr, "anim/x.plist", 0},
    };
    for (const Case& c : cases) {
        // Both caches are emptied each round, so frame a can only come from this round's sheet.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCAnimationCache::purgeSharedAnimationCache();
        const std::string body = Plist(Dict("animations", Dict("w", "<key>frames</key>" + Names({"a"}))) +
                                       Dict("properties", "<key>spritesheets</key>" + Names({c.sheet})));
        // From a file the sheet name is relative to that file's folder; a bare dictionary has no
        // file, so its sheet is named from the search path, anim/x.plist.
        if (c.file) {
            Write(c.file, body);
            CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile(c.file);
        } else {
            std::string path = Write("dict.plist", body);
            CCAnimationCache::sharedAnimationCache()->addAnimationsWithDictionary(
                CCDictionary::createWithContentsOfFile(path.c_str()));
        }
        EXPECT_NE(nullptr, CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("a")) << c.what;
        EXPECT_EQ(c.animations, CCAnimationCache::sharedAnimationCache()->getAnimationCount()) << c.what;
    }
    // A missing file, a null dictionary and a null name must each pass without a crash; the name
    // look-up gives null.
    CCAnimationCache::sharedAnimationCache()->addAnimationsWithFile("anim/absent.plist");
    CCAnimationCache::sharedAnimationCache()->addAnimationsWithDictionary(nullptr);
    EXPECT_EQ(nullptr, CCAnimationCache::sharedAnimationCache()->animationByName(nullptr));
}

}  // namespace
