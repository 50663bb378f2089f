// The GL view in an X11 window on an Xvfb server of the test's own: a frame shows,
// the pointer drives the touch, keys type text, and closing the window is seen.
// GoogleTest first: Xlib defines None, a name GoogleTest uses.
#include <gtest/gtest.h>

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "GLTestContext.h"
#include "XvfbServer.h"
#include "base/CCSet.h"
#include "input/CCIMEDelegate.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouchDelegateProtocol.h"
#include "platform/CCTextInputField.h"
#include "platform/CCX11Window.h"

using namespace e2d;

namespace {

// Keeps one word per touch callback in call order, so a whole gesture is checked with one vector
// comparison; the touch set and event are ignored, so only the phases are tested.
class RecordingTouches : public EGLTouchDelegate {
public:
    void touchesBegan(CCSet*, CCEvent*) override { calls.push_back("began"); }
    void touchesMoved(CCSet*, CCEvent*) override { calls.push_back("moved"); }
    void touchesEnded(CCSet*, CCEvent*) override { calls.push_back("ended"); }
    void touchesCancelled(CCSet*, CCEvent*) override { calls.push_back("cancelled"); }
    std::vector<std::string> calls;
};

// Accepts attaching and detaching at any time and appends each insertText call; std::string(text,
// len) takes exactly len bytes, so the text need not end in a NUL.
class RecordingText : public CCIMEDelegate {
public:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, int len) override { typed += std::string(text, len); }
    std::string typed;
};

// Pumps the view's events until done() holds or 20 s pass.
template <typename Done>
bool PumpUntil(CCGLSurfaceView& view, Done done) {
    // The deadline is checked before each round, so a condition that never holds ends the loop
    // with false instead of hanging; callers wrap the result in EXPECT_TRUE.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Events already queued are handled first; poll then waits at most 50 ms on the X
        // connection's socket, and a timeout only leads back to checking done(), so each idle
        // round costs at most 50 ms.
        view.pollEvents();
        // Wait (briefly) for the connection to the server to have more to read.
        pollfd connection = {ConnectionNumber(static_cast<Display*>(view.getWindow()->getDisplay())), POLLIN, 0};
        poll(&connection, 1, 50);
    }
    return true;
}

// Builds a first-button event at window coordinates (x, y) for a separate client to send; the mask
// passed to XSendEvent follows the type, so a press goes to clients selecting ButtonPressMask and
// a release to those selecting ButtonReleaseMask.
void SendButton(Display* display, Window window, int type, int x, int y) {
    XEvent event = {};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.button = Button1;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    long mask = type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    XSendEvent(display, window, True, mask, &event);
}

// Only the keycode, looked up from the keysym in the server's keymap, carries the key, and the
// state stays 0, so the view sees an unmodified press and must map the keycode back to reach the
// keysym.
void SendKey(Display* display, Window window, KeySym key) {
    XEvent event = {};
    event.xkey.type = KeyPress;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.keycode = XKeysymToKeycode(display, key);
    event.xkey.same_screen = True;
    XSendEvent(display, window, True, KeyPressMask, &event);
}

TEST(WindowView, ShowsAFrameAndTakesPointerAndKeys) {
    rztest::XvfbServer server;
    std::string why;
    // Without its own X server the test is skipped with the reason start() gave, rather than
    // failing.
    if (!server.start(why)) GTEST_SKIP() << why;

    CCGLViewOptions options;
    options.window = true;
    options.width = 96;
    options.height = 64;
    std::unique_ptr<CCGLSurfaceView> view(CCGLSurfaceView::create(options));
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->isWindow());
    ASSERT_TRUE(view->getWindow());

    // A frame shows: the kept copy of the swapped frame is the drawn one.
    view->setKeepLastFrame(true);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // With the last frame kept, swapBuffers leaves a copy that readPixels reads back; the centre
    // pixel (48, 32) of the 96 x 64 frame must be the clear colour, opaque green packed as
    // 0x00FF00FF.
    view->swapBuffers();
    CCGLFrame frame;
    ASSERT_TRUE(view->readPixels(frame));
    EXPECT_EQ(96, frame.width);
    EXPECT_EQ(0x00FF00FFu, frame.pixel(48, 32));

    // The pointer's first button is the finger.
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    RecordingTouches touches;
    glView->setTouchDelegate(&touches);
    // A second client connection: events are sent through it the way another program would send
    // them, not through the view's own display.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    Window window = view->getWindow()->getWindow();
    SendButton(display, window, ButtonPress, 10, 10);
    // A press at (10, 10) and a release at (12, 10) must give exactly began then ended, with no
    // moved between them.
    SendButton(display, window, ButtonRelease, 12, 10);
    // Xlib buffers requests, so without the flush the sent events might not reach the server while
    // the view is being pumped.
    XFlush(display);
    EXPECT_TRUE(PumpUntil(*view, [&] { return touches.calls.size() >= 2; }));
    const std::vector<std::string> expected = {"began", "ended"};
    EXPECT_EQ(expected, touches.calls);

    // Keys are text only while the view holds the keyboard.
    RecordingText text;
    ASSERT_TRUE(text.attachWithIME());
    // The key b goes out while the keyboard is hidden; the press and release after it are a
    // marker, since requests from one client are handled in order: once four touch calls are seen,
    // b has been handled, so its absence from typed shows it was dropped, not late.
    SendKey(display, window, XK_b);                    // keyboard hidden: dropped
    SendButton(display, window, ButtonPress, 10, 10);  // arrives after the key
    SendButton(display, window, ButtonRelease, 10, 10);
    XFlush(display);
    EXPECT_TRUE(PumpUntil(*view, [&] { return touches.calls.size() >= 4; }));
    // Shown only after the marker, so b was handled with the keyboard hidden.
    glView->setIMEKeyboardState(true);
    SendKey(display, window, XK_a);
    XFlush(display);
    EXPECT_TRUE(PumpUntil(*view, [&] { return !text.typed.empty(); }));
    EXPECT_EQ("a", text.typed);
    // Detached and hidden again so no keyboard state is left for the close check.
    text.detachWithIME();
    glView->setIMEKeyboardState(false);

    // Closing the window is reported by the pump.
    XEvent close = {};
    // The ClientMessage a window manager sends to ask a window to close: type WM_PROTOCOLS, 32-bit
    // data, and WM_DELETE_WINDOW in the first long.
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    // With an empty event mask XSendEvent delivers to the client that created the window, here the
    // view's own connection.
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
    bool closed = false;
    // pollWindowEvents returns false once the close is seen; the lambda latches that in closed,
    // and the || keeps it from calling again after that.
    EXPECT_TRUE(PumpUntil(*view, [&] { return closed || (closed = !CCEGLView::pollWindowEvents()); }));
    XCloseDisplay(display);

    // Teardown runs in this order: the delegate is cleared before the stack-held recorder goes,
    // the shared view is purged, touch slots are reset, and only then is the window view deleted.
    glView->setTouchDelegate(nullptr);
    CCEGLView::purgeSharedOpenGLView();
    CCEGLViewProtocol::resetTouchSlots();
    view.reset();
}

}  // namespace

namespace {

// Counts the text field's returns.
class ReturnCounter : public CCTextInputFieldDelegate {
public:
    // Counts each Return the field reports and returns false.
    bool textFieldShouldReturn(CCTextInputField*) override {
        ++returns;
        return false;
    }
    int returns = 0;
};

TEST(WindowView, KeysReachTheTextFieldHoldingTheKeyboard) {
    rztest::XvfbServer server;
    std::string why;
    if (!server.start(why)) GTEST_SKIP() << why;
    CCGLViewOptions options;
    options.window = true;
    options.width = 64;
    options.height = 64;
    std::unique_ptr<CCGLSurfaceView> view(CCGLSurfaceView::create(options));
    ASSERT_TRUE(view && view->getWindow());
    // The shared GL view is made (the result is not kept) before the field asks for the keyboard.
    CCEGLView::sharedOpenGLView();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    Window window = view->getWindow()->getWindow();
    {
        // Field and counter live in this block, so both are gone before the display is closed and
        // the views are purged.
        CCTextInputField field(CCRect(0, 0, 64, 20));
        ReturnCounter counter;
        field.setDelegate(&counter);
        ASSERT_TRUE(field.becomeFirstResponder());
        // BackSpace removes the x, and Return, sent last, calls textFieldShouldReturn; because
        // events arrive in order, a counted return means every earlier key was handled, leaving
        // "hi".
        for (KeySym key : {XK_h, XK_i, XK_x, XK_BackSpace, XK_Return}) SendKey(display, window, key);
        XFlush(display);
        EXPECT_TRUE(PumpUntil(*view, [&] { return counter.returns > 0; }));
        EXPECT_EQ("hi", field.getText());
        // Escape ends the editing rather than going back.
        SendKey(display, window, XK_Escape);
        XFlush(display);
        // Escape makes the field give up first-responder status, which is what the pump waits for.
        EXPECT_TRUE(PumpUntil(*view, [&] { return !field.isFirstResponder(); }));
    }
    XCloseDisplay(display);
    CCEGLView::purgeSharedOpenGLView();
    view.reset();
}

TEST(WindowView, KeySymbolsTypeUTF8) {
    struct Case {
        unsigned long keySym;
        const char* text;
    };
    // Keysyms from 0x1000000 upward are Unicode keysyms, the code point plus 0x1000000, so
    // 0x101F600 needs a four-byte UTF-8 sequence; function and modifier keys, and a surrogate code
    // point, which UTF-8 cannot encode, give an empty string.
    const Case cases[] = {
        {XK_a, "a"},
        {XK_space, " "},
        {XK_eacute, "\xC3\xA9"},
        {0x10020AC, "\xE2\x82\xAC"} /* euro sign */,
        {0x101F600, "\xF0\x9F\x98\x80"},
        {XK_F1, ""},
        {XK_Shift_L, ""},
        {0x100D800, ""} /* a lone surrogate */,
    };
    // The keysym is printed in hex on failure to name the failing row.
    for (const Case& c : cases) EXPECT_EQ(c.text, CCX11Window::keySymToUTF8(c.keySym)) << std::hex << c.keySym;
}

TEST(WindowView, ArrowKeysAreTheKeypadKeys) {
    // Three keys map to back and two to menu; 0 stands for a key with no keypad meaning, as for
    // Up, a letter and Return.
    const struct {
        unsigned long keySym;
        int keypad;
    } rows[] = {{XK_Left, kTypeBackClicked},
                {XK_Escape, kTypeBackClicked},
                {XF86XK_Back, kTypeBackClicked},
                {XK_Right, kTypeMenuClicked},
                {XK_Menu, kTypeMenuClicked},
                {XK_Up, 0},
                {XK_a, 0},
                {XK_Return, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(row.keypad, CCX11Window::keySymToKeypad(row.keySym)) << std::hex << row.keySym;
}

// The key names the control surface takes: the window's named keys and one printable
// character; anything else names no key.
TEST(WindowView, KeyNamesAreTheWindowsKeys) {
    // Names are case-sensitive ("left" gives 0), and a printable name must be exactly one
    // well-formed UTF-8 character: empty, two characters, a tab, a cut sequence, an overlong form
    // and an encoded surrogate all give keysym 0.
    const struct {
        const char* name;
        unsigned long keySym;
    } rows[] = {{"Left", XK_Left},
                {"Right", XK_Right},
                {"Up", XK_Up},
                {"Down", XK_Down},
                {"Back", XF86XK_Back},
                {"Menu", XK_Menu},
                {"Return", XK_Return},
                {"Escape", XK_Escape},
                {"BackSpace", XK_BackSpace},
                {"a", XK_a},
                {" ", XK_space},
                {"\xC3\xA9", XK_eacute},
                {"\xE2\x82\xAC", 0x10020AC},
                {"", 0},
                {"ab", 0},
                {"left", 0},
                {"F1", 0},
                {"\t", 0},
                {"\xC3", 0} /* a cut sequence */,
                {"\xC0\xAF", 0} /* an overlong slash */,
                {"\xED\xA0\x80", 0} /* a surrogate */};
    for (const auto& row : rows) EXPECT_EQ(row.keySym, CCX11Window::keySymNamed(row.name)) << row.name;
}

}  // namespace
