// CCX11Window: the X11 window the GL view draws into when a window is asked for,
// and the pump that turns its pointer into touches and its keys into text.
#pragma once

#include <string>

namespace e2d {

class CCGLSurfaceView;
class CCTextInputField;

class CCX11Window {
public:
    // Opens DISPLAY and maps a width x height window; null (logged) when there is
    // no X server to talk to.
    static CCX11Window* create(int width, int height, const std::string& title);
    // The default screen's size in pixels of the X server DISPLAY names; false with
    // the reason (DISPLAY unset, the server unreachable) when there is none.
    static bool screenSize(int& width, int& height, std::string& why);
    // Destroys the window and closes the display.
    ~CCX11Window();

    void* getDisplay() const { return m_pDisplay; }
    unsigned long getWindow() const { return m_uWindow; }
    // Handles pending events into view; false once the window was asked to close.
    bool pollEvents(CCGLSurfaceView& view);
    // The UTF-8 text a key symbol types: Latin-1 symbols are their own code points,
    // Unicode symbols carry theirs; other keys (function keys, modifiers) give "".
    static std::string keySymToUTF8(unsigned long keySym);
    // The keypad key a key stands for while no text field holds the keyboard: Left,
    // Escape and Back the back key (1), Right and Menu the menu key (2); 0 for any other.
    static int keySymToKeypad(unsigned long keySym);
    // A key for the text field holding the keyboard: BackSpace deletes, Return is the
    // return key, Escape and Back end the editing, others type their text.
    static void typeInto(CCTextInputField& field, unsigned long keySym);
    // The key symbol of a key's name: Left, Right, Up, Down, Back, Menu, Return, Escape,
    // BackSpace, or one printable character (UTF-8); 0 for any other name.
    static unsigned long keySymNamed(const std::string& name);
    // A key pressed, as the window hands it on: to the text field holding the keyboard,
    // else as typed text while the view holds it, else as the keypad key it stands for.
    static void pressKey(CCGLSurfaceView& view, unsigned long keySym);

private:
    CCX11Window();
    void handleEvent(CCGLSurfaceView& view, void* event);

    void* m_pDisplay;  // Display*
    unsigned long m_uWindow;
    unsigned long m_uDeleteAtom;
    bool m_bCloseRequested;
    int m_nPointerTouch;  // id of the touch the pressed button drives, -1 when up
};

}  // namespace e2d
