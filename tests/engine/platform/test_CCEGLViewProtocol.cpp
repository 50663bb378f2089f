// The GL view's resolution policies and its points-to-pixels viewport and scissor.
#include <cmath>
#include <cstring>
#include <string>

#include "GLTestContext.h"

using namespace e2d;
using rztest::GLTest;

namespace {

// Each case gives the frame and design sizes as input and the expected scales, pixel viewport,
// resulting design size and visible rectangle.
struct PolicyCase {
    const char* name;
    float frameW, frameH, designW, designH;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    CCRect viewport;  // pixels
    CCSize design;    // design size afterwards
    CCSize visibleSize;
    CCPoint visibleOrigin;
};

// No border uses the larger ratio on both axes, 1136/960 = 1.18333. That makes the viewport
// 640×1.18333 = 757.333 wide, centred at (640−757.333)/2 = −58.667, and the visible part
// 640/1.18333 = 540.845 wide at x 49.5775. Show all uses the smaller ratio, 1, centring 960 in
// 1136 at y 88. Fixed height uses 768/960 = 0.8, widening the design to 1024/0.8 = 1280. Fixed
// width uses 1024/640 = 1.6, so the design height becomes 768/1.6 = 480.
const PolicyCase kPolicies[] = {
    {"no border", 640, 1136, 640, 960, kResolutionNoBorder, 1.18333f, 1.18333f, CCRect(-58.6667f, 0, 757.333f, 1136),
     CCSize(640, 960), CCSize(540.845f, 960), CCPoint(49.5775f, 0)},
    {"show all", 640, 1136, 640, 960, kResolutionShowAll, 1, 1, CCRect(0, 88, 640, 960), CCSize(640, 960),
     CCSize(640, 960), CCPoint(0, 0)},
    {"exact fit", 640, 1136, 640, 960, kResolutionExactFit, 1, 1.18333f, CCRect(0, 0, 640, 1136), CCSize(640, 960),
     CCSize(640, 960), CCPoint(0, 0)},
    {"fixed height", 1024, 768, 640, 960, kResolutionFixedHeight, 0.8f, 0.8f, CCRect(0, 0, 1024, 768),
     CCSize(1280, 960), CCSize(1280, 960), CCPoint(0, 0)},
    {"fixed width", 1024, 768, 640, 960, kResolutionFixedWidth, 1.6f, 1.6f, CCRect(0, 0, 1024, 768), CCSize(640, 480),
     CCSize(640, 480), CCPoint(0, 0)},
};

void ExpectNear(float expected, float actual, const char* what, const char* name) {
    // A tolerance of 1e-3 absorbs float rounding in the ratios above.
    EXPECT_NEAR(expected, actual, 1e-3f) << name << ": " << what;
}

}  // namespace

// The cases run in order on the one shared view, which starts with no policy and the fixture's
// kWidth × kHeight frame.
TEST_F(GLTest, ViewResolutionPolicies) {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    EXPECT_EQ(kResolutionUnKnown, view->getResolutionPolicy());
    EXPECT_TRUE(CCSize(kWidth, kHeight).equals(view->getFrameSize()));
    for (const PolicyCase& c : kPolicies) {
        view->setFrameSize(c.frameW, c.frameH);
        view->setDesignResolutionSize(c.designW, c.designH, c.policy);
        ExpectNear(c.scaleX, view->getScaleX(), "scale x", c.name);
        ExpectNear(c.scaleY, view->getScaleY(), "scale y", c.name);
        const CCRect& viewport = view->getViewPortRect();
        ExpectNear(c.viewport.origin.x, viewport.origin.x, "viewport x", c.name);
        ExpectNear(c.viewport.origin.y, viewport.origin.y, "viewport y", c.name);
        ExpectNear(c.viewport.size.width, viewport.size.width, "viewport width", c.name);
        ExpectNear(c.viewport.size.height, viewport.size.height, "viewport height", c.name);
        ExpectNear(c.design.width, view->getDesignResolutionSize().width, "design width", c.name);
        ExpectNear(c.design.height, view->getDesignResolutionSize().height, "design height", c.name);
        ExpectNear(c.visibleSize.width, view->getVisibleSize().width, "visible width", c.name);
        ExpectNear(c.visibleSize.height, view->getVisibleSize().height, "visible height", c.name);
        ExpectNear(c.visibleOrigin.x, view->getVisibleOrigin().x, "visible x", c.name);
        ExpectNear(c.visibleOrigin.y, view->getVisibleOrigin().y, "visible y", c.name);
        EXPECT_EQ(c.policy, view->getResolutionPolicy()) << c.name;
    }
    // A zero design size changes nothing.
    view->setDesignResolutionSize(0, 960, kResolutionShowAll);
    // The policy left by the last table case, fixed width, is still reported.
    EXPECT_EQ(kResolutionFixedWidth, view->getResolutionPolicy());
    // The content scale can only be set before a policy.
    EXPECT_FALSE(view->setContentScaleFactor(2.0f));
}

TEST_F(GLTest, ViewViewportAndScissorInPoints) {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setFrameSize(640, 1136);
    view->setDesignResolutionSize(640, 960, kResolutionNoBorder);
    // Points are scaled and offset by the viewport origin: x 0×1.18333−58.667 truncates to −58,
    // the width 640×1.18333 = 757.33 becomes 757, and the height 960×1.18333 is 1136.
    view->setViewPortInPoints(0, 0, 640, 960);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(-58, viewport[0]) << "truncated toward zero";
    EXPECT_EQ(0, viewport[1]);
    EXPECT_EQ(757, viewport[2]);
    EXPECT_EQ(1136, viewport[3]);

    // GL takes a viewport of no pixels (nothing is drawn there); a negative, infinite
    // or unbounded one is refused and the last one stays.
    struct ViewportCase {
        const char* name;
        float x, y, w, h;
        GLint want[4];
    };
    const float kInf = INFINITY;
    // The cases run in order, so each refused one keeps the viewport of the case before it. After
    // "nothing" that is {-58, 0, 0, 0}, and it stays that way until "back to the whole".
    const ViewportCase kViewports[] = {
        {"no width", 0, 0, 0, 960, {-58, 0, 0, 1136}},
        {"no height", 0, 0, 640, 0, {-58, 0, 757, 0}},
        {"nothing", 0, 0, 0, 0, {-58, 0, 0, 0}},
        {"negative width", 0, 0, -10, 960, {-58, 0, 0, 0}},
        {"negative height", 0, 0, 640, -1, {-58, 0, 0, 0}},
        {"infinite", 0, 0, kInf, 960, {-58, 0, 0, 0}},
        {"beyond the integers", 0, 0, 640, 1e30f, {-58, 0, 0, 0}},
        {"back to the whole", 0, 0, 640, 960, {-58, 0, 757, 1136}},
    };
    // Drains pending GL errors so that each case's glGetError check sees only errors caused by
    // that call.
    while (glGetError() != GL_NO_ERROR) {
    }
    for (const ViewportCase& c : kViewports) {
        view->setViewPortInPoints(c.x, c.y, c.w, c.h);
        // Bad sizes must be dropped before glViewport, which raises GL_INVALID_VALUE on a negative
        // width or height.
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError()) << c.name << ": refused before GL";
        glGetIntegerv(GL_VIEWPORT, viewport);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(c.want[i], viewport[i]) << c.name << ", value " << i;
    }

    EXPECT_FALSE(view->isScissorEnabled());
    glEnable(GL_SCISSOR_TEST);
    // isScissorEnabled reflects the GL state itself, so enabling the test outside the view is
    // seen.
    EXPECT_TRUE(view->isScissorEnabled());
    view->setScissorInPoints(100, 200, 300, 400);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // Only x adds the viewport origin in these expectations. y omits it, which matches here
    // because the no-border viewport's y origin is 0.
    EXPECT_EQ(static_cast<GLint>(100 * view->getScaleX() + view->getViewPortRect().origin.x), box[0]);
    EXPECT_EQ(static_cast<GLint>(200 * view->getScaleY()), box[1]);
    EXPECT_EQ(static_cast<GLint>(300 * view->getScaleX()), box[2]);
    EXPECT_EQ(static_cast<GLint>(400 * view->getScaleY()), box[3]);
    // The rectangle is converted back to design points, and a tolerance of 1 covers truncation to
    // whole pixels.
    CCRect rect = view->getScissorRect();
    EXPECT_NEAR(100, rect.origin.x, 1.0f);
    EXPECT_NEAR(200, rect.origin.y, 1.0f);
    EXPECT_NEAR(300, rect.size.width, 1.0f);
    EXPECT_NEAR(400, rect.size.height, 1.0f);
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(GLTest, ViewNameKeepsItsTerminator) {
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setViewName("main");
    // An empty or null name is ignored and "main" is kept.
    view->setViewName("");
    view->setViewName(nullptr);
    EXPECT_STREQ("main", view->getViewName());
    std::string longName(80, 'v');
    view->setViewName(longName.c_str());
    // An 80-character name is cut to 49 characters, so the stored name plus its terminator fits in
    // 50 bytes.
    EXPECT_EQ(49u, strlen(view->getViewName()));
}
