// CCGLSurfaceView: the platform GL view on EGL. It owns the drawing surface of the
// whole program (an offscreen framebuffer of the configured size by default, an
// X11 window when asked for and DISPLAY is set), takes touches, text and keyboard
// rectangles (from the window or injected by tests and headless runs) and hands
// them to the engine, and reads the last frame back.
#pragma once

#include <string>
#include <vector>

#include "base/CCGeometry.h"
#include "gl/CCGL.h"
#include "platform/CCGLFrame.h"

namespace e2d {

class CCEGLContext;
class CCEGLViewProtocol;
class CCES2Renderer;
class CCX11Window;
class CCGLSurfaceView;

// What the platform lays over the GL content (its subviews): each draws itself at
// the end of every frame, before the frame is presented or read back.
class CCGLSubview {
public:
    virtual ~CCGLSubview() {}
    virtual void drawInView(CCGLSurfaceView& view) = 0;
};

// How the view is made.
struct CCGLViewOptions {
    int width = 640;  // surface size in pixels
    int height = 960;
    bool window = false;   // an X11 window (needs DISPLAY); else offscreen
    bool stencil = false;  // a packed depth-stencil buffer instead of 16-bit depth
    int samples = 0;       // multisampling; needs GL_APPLE_framebuffer_multisample
    std::string title = "RozOdaru";
};

class CCGLSurfaceView {
public:
    enum TouchPhase { kTouchBegan, kTouchMoved, kTouchEnded, kTouchCancelled };
    enum KeyboardPhase { kKeyboardWillShow, kKeyboardDidShow, kKeyboardWillHide, kKeyboardDidHide };

    // A view with its context current; it becomes the shared view. Null (with the
    // log lines of what failed) when no EGL display, GLES2 context or window can be had.
    static CCGLSurfaceView* create(const CCGLViewOptions& options);
    // The last view created and not yet destroyed, or null.
    static CCGLSurfaceView* sharedView();
    // Releases the surface and context; clears the shared view when it is this one.
    ~CCGLSurfaceView();

    // Surface size in pixels.
    int getWidth() const { return m_nWidth; }
    int getHeight() const { return m_nHeight; }
    CCSize surfaceSize() const;
    bool isWindow() const;
    GLenum getDepthFormat() const { return m_eDepthFormat; }
    bool isMultiSampling() const { return m_bMultiSampling; }
    CCES2Renderer* getRenderer() const { return m_pRenderer; }
    // Makes the view's context current on this thread.
    bool makeCurrent();

    // Ends the frame: presents the window, or flushes the offscreen framebuffer.
    void swapBuffers();
    // The last frame drawn (between frames: the frame swapped last). On a window the
    // frame is kept at each swap while setKeepLastFrame is on. False when no frame is
    // there to read.
    bool readPixels(CCGLFrame& frame);
    // Keep each window frame for readPixels (costs a read-back per swap).
    void setKeepLastFrame(bool keep) { m_bKeepLastFrame = keep; }
    // Writes the last frame as a PNG file; false (logged) on failure.
    bool saveScreenshot(const std::string& path);

    // ----- text input (the keyboard's client) -----
    // True only while asked through becomeFirstResponder; drops marked text.
    bool canBecomeFirstResponder();
    // The keyboard shows: the view takes typed text.
    bool becomeFirstResponder();
    // The keyboard hides.
    bool resignFirstResponder();
    bool isFirstResponder() const { return !m_bIsUseUITextField; }
    // Committed text (UTF-8): drops the marked text, dispatches the bytes.
    void insertText(const char* text);
    // Drops the marked text, dispatches one deletion.
    void deleteBackward();
    // The phone's back (1) and menu (2) keys, as the keypad dispatcher names them: to
    // the director's keypad dispatcher; false when it took nothing (another number, no
    // director, no delegate).
    bool keypadKey(int nKey);
    // Keeps an uncommitted composition (replacing the previous one); nothing is sent.
    void setMarkedText(const char* text);
    // Dispatches the kept composition and drops it.
    void unmarkText();
    bool hasMarkedText() const { return m_bHasMarkedText; }
    const std::string& getMarkedText() const { return m_strMarkedText; }

    // ----- keyboard rectangles -----
    // A keyboard notification with its begin and end frames in surface pixels
    // (origin top left) and the animation length; dispatched in design points.
    void keyboardNotification(KeyboardPhase phase, const CCRect& beginFrame, const CCRect& endFrame, float duration);
    bool isKeyboardShown() const { return m_bKeyboardShown; }
    const CCRect& getCaretRect() const { return m_obCaretRect; }
    // Keyboard frames in surface pixels (origin top left) to design points (origin
    // bottom left) through glView's viewport and scales, as notifications carry them.
    static void keyboardFramesToDesign(CCRect& beginFrame, CCRect& endFrame, float viewHeight,
                                       const CCEGLViewProtocol& glView);

    // ----- moving out of the keyboard's way (asked by edit boxes) -----
    // The view's frame becomes the one it was created with, moved up by distance
    // design points (negative counts as 0) in pixels through the GL view's scale;
    // 0 moves it back. What the engine draws moves with the frame (the director's
    // viewport is set again), the part of the surface below it is left clear.
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    // Dispatches the kept keyboard will-show notification again, when there is one.
    void doAnimationWhenAnotherEditBeClicked();
    // The view's frame in surface pixels (origin top left, as the window lays it out).
    const CCRect& getFrame() const { return m_obFrame; }
    // How many pixels the frame is moved up from where it was created: the engine's
    // viewport, scissor boxes, the text field and the touches follow it.
    float getLift() const { return m_obOriginalRect.origin.y - m_obFrame.origin.y; }

    // ----- subviews -----
    // Drawn in the order added; not owned. Adding one twice keeps one.
    void addSubview(CCGLSubview* pSubview);
    void removeSubview(CCGLSubview* pSubview);
    bool hasSubview(const CCGLSubview* pSubview) const;

    // ----- touches -----
    // One touch event: at most kCCMaxTouchesPerEvent touches in surface pixels
    // (origin top left) to the GL view's touch handling.
    void handleTouches(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[]);
    // A new touch at a surface pixel; returns its id (from a counter, never reused).
    int touchBegin(float x, float y);
    void touchMove(int id, float x, float y);
    void touchEnd(int id, float x, float y);
    void touchCancel(int id, float x, float y);

    // ----- window -----
    // Handles the window's pending events (pointer as touch, keys as text); false
    // once the window was asked to close. Offscreen: true.
    bool pollEvents();
    // The X11 window, or null offscreen.
    CCX11Window* getWindow() const { return m_pWindow; }

private:
    explicit CCGLSurfaceView(const CCGLViewOptions& options);
    bool setupSurface(const CCGLViewOptions& options);

    CCEGLContext* m_pContext;
    CCES2Renderer* m_pRenderer;
    CCX11Window* m_pWindow;
    int m_nWidth;
    int m_nHeight;
    GLenum m_eDepthFormat;
    bool m_bMultiSampling;
    bool m_bKeepLastFrame;
    bool m_bHasKeptFrame;
    CCGLFrame m_obKeptFrame;
    bool m_bIsUseUITextField;
    bool m_bHasMarkedText;
    std::string m_strMarkedText;
    CCRect m_obCaretRect;
    CCRect m_obOriginalRect;
    CCRect m_obFrame;
    bool m_bHasKeyboardShowNotification;
    CCRect m_obShowBegin;  // the kept will-show notification, as it came
    CCRect m_obShowEnd;
    float m_fShowDuration;
    bool m_bKeyboardShown;
    int m_nNextTouchId;
    std::vector<CCGLSubview*> m_vecSubviews;
};

}  // namespace e2d
