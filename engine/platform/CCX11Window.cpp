// CCX11Window: window creation and event translation (button 1 is the finger, key
// presses are typed text while a text field or the view holds the keyboard, else the
// arrow keys are the phone's back and menu keys).
#include "platform/CCX11Window.h"

#include <X11/XF86keysym.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <string>

#include "input/CCKeypadDispatcher.h"
#include "platform/CCCommon.h"
#include "platform/CCGLSurfaceView.h"
#include "platform/CCTextInputField.h"
#include "support/ccUTF8.h"

namespace e2d {

namespace {

// The header keeps the connection as an opaque void*, so every Xlib call casts it back to Display*
// here.
Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// The code point of a text of exactly one UTF-8 character; 0 for any other text.
unsigned long singleCodePoint(const std::string& text) {
    // An empty text yields 0, the same as any text that is not exactly one valid character.
    if (text.empty()) return 0;
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    // The lead byte fixes the length: 0xxxxxxx is 1 byte, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. Any
    // other lead, such as a stray continuation byte, gives 0 and is rejected below.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    if (length == 0 || text.size() != length) return 0;
    // The lead keeps only its payload bits: 0x7F >> 2 = 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For "é" (C3 A9): 0xC3 & 0x1F = 0x03, then (0x03 << 6) | (0xA9 & 0x3F) = 0xE9.
    unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are no character.
    static const unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // For example, C0 80 decodes to 0, which is below the two-byte least of 0x80, so it is
    // refused.
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return code;
}

}  // namespace

std::string CCX11Window::keySymToUTF8(unsigned long key) {
    unsigned long code = 0;
    // Printable ASCII and the Latin-1 upper half are their own code points; control and C1 ranges
    // fall through to 0.
    if ((key >= 0x20 && key <= 0x7E) || (key >= 0xA0 && key <= 0xFF)) {
        code = key;
    } else if ((key & 0xFF000000UL) == 0x01000000UL) {
        code = key & 0x00FFFFFFUL;
    }
    std::string text;
    // The mask leaves up to 0xFFFFFF, so code points above 0x10FFFF and surrogates are refused
    // here rather than encoded.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return text;
    appendUTF8(text, static_cast<char32_t>(code));
    return text;
}

int CCX11Window::keySymToKeypad(unsigned long key) {
    switch (key) {
        case XK_Left:
        case XK_Escape:
        case XF86XK_Back: return kTypeBackClicked;
        case XK_Right:
        case XK_Menu: return kTypeMenuClicked;
        default: return 0;
    }
}

void CCX11Window::typeInto(CCTextInputField& field, unsigned long key) {
    // Arrow and other named keys reach the last branch, give "" there, and so do nothing inside a
    // field.
    if (key == XK_BackSpace) {
        field.deleteBackward();
    } else if (key == XK_Return || key == XK_KP_Enter) {
        field.pressReturn();
    } else if (key == XK_Escape || key == XF86XK_Back) {
        field.resignFirstResponder();
    } else {
        std::string text = keySymToUTF8(key);
        if (!text.empty()) field.insertText(text.c_str());
    }
}

unsigned long CCX11Window::keySymNamed(const std::string& name) {
    static const struct {
        const char* name;
        unsigned long keySym;
    } kNamed[] = {{"Left", XK_Left},     {"Right", XK_Right},   {"Up", XK_Up},
                  {"Down", XK_Down},     {"Back", XF86XK_Back}, {"Menu", XK_Menu},
                  {"Return", XK_Return}, {"Escape", XK_Escape}, {"BackSpace", XK_BackSpace}};
    for (const auto& named : kNamed)
        if (name == named.name) return named.keySym;
    // One printable character: Latin-1 is its own symbol, the rest of Unicode is
    // 0x01000000 over its code point.
    const unsigned long code = singleCodePoint(name);
    // Controls, DEL and the C1 range are refused, and so is a failed decode, because 0 is below
    // 0x20. The result is the inverse of keySymToUTF8: "€" gives 0x010020AC, which converts back
    // to "€".
    if (code < 0x20 || code == 0x7F || (code > 0x7E && code < 0xA0)) return 0;
    return code <= 0xFF ? code : 0x01000000UL | code;
}

void CCX11Window::pressKey(CCGLSurfaceView& view, unsigned long key) {
    // A text field holding the keyboard takes every key before the view or the keypad sees it.
    if (CCTextInputField* pField = CCTextInputField::firstResponder()) {
        typeInto(*pField, key);
        return;
    }
    if (!view.isFirstResponder()) {
        if (int nKeypad = keySymToKeypad(key)) view.keypadKey(nKeypad);
        return;
    }
    // Unlike in a field, Return types a newline into the view. Escape and Back give "" below and
    // are ignored, so they do not end the view's editing.
    if (key == XK_BackSpace) {
        view.deleteBackward();
    } else if (key == XK_Return || key == XK_KP_Enter) {
        view.insertText("\n");
    } else {
        std::string text = keySymToUTF8(key);
        if (!text.empty()) view.insertText(text.c_str());
    }
}

// A pointer touch of -1 means no button is held.
CCX11Window::CCX11Window()
    : m_pDisplay(nullptr), m_uWindow(0), m_uDeleteAtom(0), m_bCloseRequested(false), m_nPointerTouch(-1) {}

namespace {
// The connection screenSize opened, kept for the window that create() makes next: an X
// server resets itself when its last client leaves, and a connection opened again during
// that reset is refused.
Display* s_pMeasuredDisplay = nullptr;

Display* OpenDisplay(const char* name) {
    // A kept connection is handed out once and cleared, so only the next create() gets it. The
    // name argument is then not used.
    Display* display = s_pMeasuredDisplay;
    s_pMeasuredDisplay = nullptr;
    return display ? display : XOpenDisplay(name);
}
}  // namespace

bool CCX11Window::screenSize(int& width, int& height, std::string& why) {
    const char* name = getenv("DISPLAY");
    if (!name || !*name) {
        why = "DISPLAY is not set";
        return false;
    }
    // A connection kept from an earlier call is reused here and kept again below.
    Display* display = OpenDisplay(name);
    if (!display) {
        why = std::string("cannot open display ") + name;
        return false;
    }
    const int screen = DefaultScreen(display);
    width = DisplayWidth(display, screen);
    height = DisplayHeight(display, screen);
    // The connection stays open for create() instead of being closed.
    s_pMeasuredDisplay = display;
    return true;
}

CCX11Window* CCX11Window::create(int width, int height, const std::string& title) {
    const char* name = getenv("DISPLAY");
    if (!name || !*name) {
        CCLog("X11: DISPLAY is not set; no window");
        return nullptr;
    }
    Display* display = OpenDisplay(name);
    if (!display) {
        CCLog("X11: cannot open display %s; no window", name);
        return nullptr;
    }
    // The caller owns the returned window; deleting it closes the display, including one taken
    // over from screenSize.
    CCX11Window* window = new CCX11Window();
    window->m_pDisplay = display;
    int screen = DefaultScreen(display);
    window->m_uWindow =
        XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window->m_uWindow, title.c_str());
    // Only the input kinds that handleEvent acts on are asked for: buttons, motion and key
    // presses.
    XSelectInput(display, window->m_uWindow,
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask);
    // Registering WM_DELETE_WINDOW makes the window manager's close send a ClientMessage, which
    // handleEvent turns into the close request.
    Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    window->m_uDeleteAtom = deleteAtom;
    XSetWMProtocols(display, window->m_uWindow, &deleteAtom, 1);
    XMapWindow(display, window->m_uWindow);
    // No events are read before the first poll, so the create and map requests are sent now.
    XFlush(display);
    return window;
}

CCX11Window::~CCX11Window() {
    if (!m_pDisplay) return;
    if (m_uWindow) XDestroyWindow(AsDisplay(m_pDisplay), m_uWindow);
    XCloseDisplay(AsDisplay(m_pDisplay));
}

bool CCX11Window::pollEvents(CCGLSurfaceView& view) {
    Display* display = AsDisplay(m_pDisplay);
    // XPending does not wait, so this drains only the events already queued and then returns to
    // the frame.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handleEvent(view, &event);
    }
    // Once a close is requested, this and every later call return false.
    return !m_bCloseRequested;
}

void CCX11Window::handleEvent(CCGLSurfaceView& view, void* rawEvent) {
    XEvent& event = *static_cast<XEvent*>(rawEvent);
    switch (event.type) {
        case ButtonPress:
            // Only one touch is driven at a time. Another Button1 press while one is active is
            // ignored, and a negative id from touchBegin leaves no touch tracked.
            if (event.xbutton.button == Button1 && m_nPointerTouch < 0) {
                m_nPointerTouch = view.touchBegin(event.xbutton.x, event.xbutton.y);
            }
            break;
        case MotionNotify:
            if (m_nPointerTouch >= 0) view.touchMove(m_nPointerTouch, event.xmotion.x, event.xmotion.y);
            break;
        case ButtonRelease:
            // Releases of other buttons, or with no touch active, leave the state alone.
            if (event.xbutton.button == Button1 && m_nPointerTouch >= 0) {
                view.touchEnd(m_nPointerTouch, event.xbutton.x, event.xbutton.y);
                m_nPointerTouch = -1;
            }
            break;
        case KeyPress: {
            char latin1[32] = {0};
            KeySym key = 0;
            // XLookupString applies Shift and Lock to the key symbol. The character buffer is only
            // the required output, one byte short of full so that it stays terminated.
            XLookupString(&event.xkey, latin1, sizeof(latin1) - 1, &key, nullptr);
            pressKey(view, key);
            break;
        }
        case ClientMessage:
            // Only the delete protocol ends the loop; other client messages are dropped.
            if (static_cast<unsigned long>(event.xclient.data.l[0]) == m_uDeleteAtom) m_bCloseRequested = true;
            break;
        default: break;
    }
}

}  // namespace e2d
