// CCX11Window: window creation and event translation (button 1 is the finger, key
// presses are typed text while the view holds the keyboard).
#include "platform/CCX11Window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>

#include "platform/CCCommon.h"
#include "platform/CCGLSurfaceView.h"

namespace e2d {

namespace {
Display* AsDisplay(void* display) { return static_cast<Display*>(display); }
}  // namespace

CCX11Window::CCX11Window()
    : m_pDisplay(nullptr), m_uWindow(0), m_uDeleteAtom(0), m_bCloseRequested(false), m_nPointerTouch(-1) {}

CCX11Window* CCX11Window::create(int width, int height, const std::string& title) {
    const char* name = getenv("DISPLAY");
    if (!name || !*name) {
        CCLog("X11: DISPLAY is not set; no window");
        return nullptr;
    }
    Display* display = XOpenDisplay(name);
    if (!display) {
        CCLog("X11: cannot open display %s; no window", name);
        return nullptr;
    }
    CCX11Window* window = new CCX11Window();
    window->m_pDisplay = display;
    int screen = DefaultScreen(display);
    window->m_uWindow = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                            BlackPixel(display, screen), BlackPixel(display, screen));
    XStoreName(display, window->m_uWindow, title.c_str());
    XSelectInput(display, window->m_uWindow,
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask);
    Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    window->m_uDeleteAtom = deleteAtom;
    XSetWMProtocols(display, window->m_uWindow, &deleteAtom, 1);
    XMapWindow(display, window->m_uWindow);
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
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handleEvent(view, &event);
    }
    return !m_bCloseRequested;
}

void CCX11Window::handleEvent(CCGLSurfaceView& view, void* rawEvent) {
    XEvent& event = *static_cast<XEvent*>(rawEvent);
    switch (event.type) {
        case ButtonPress:
            if (event.xbutton.button == Button1 && m_nPointerTouch < 0) {
                m_nPointerTouch = view.touchBegin(event.xbutton.x, event.xbutton.y);
            }
            break;
        case MotionNotify:
            if (m_nPointerTouch >= 0) view.touchMove(m_nPointerTouch, event.xmotion.x, event.xmotion.y);
            break;
        case ButtonRelease:
            if (event.xbutton.button == Button1 && m_nPointerTouch >= 0) {
                view.touchEnd(m_nPointerTouch, event.xbutton.x, event.xbutton.y);
                m_nPointerTouch = -1;
            }
            break;
        case KeyPress: {
            if (!view.isFirstResponder()) break;
            char text[32] = {0};
            KeySym key = 0;
            int length = XLookupString(&event.xkey, text, sizeof(text) - 1, &key, nullptr);
            if (key == XK_BackSpace) {
                view.deleteBackward();
            } else if (key == XK_Return || key == XK_KP_Enter) {
                view.insertText("\n");
            } else if (length > 0 && static_cast<unsigned char>(text[0]) >= 0x20) {
                text[length] = '\0';
                view.insertText(text);
            }
            break;
        }
        case ClientMessage:
            if (static_cast<unsigned long>(event.xclient.data.l[0]) == m_uDeleteAtom) m_bCloseRequested = true;
            break;
        default:
            break;
    }
}

}  // namespace e2d
