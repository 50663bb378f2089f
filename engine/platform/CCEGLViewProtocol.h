// CCEGLViewProtocol: the platform-independent GL view: the drawable's frame size in
// pixels, the design resolution and the policy mapping one onto the other, the
// viewport and scissor in design points, and raw touches turned into CCTouch
// objects for the touch delegate (one touch tracked at a time).
#pragma once

#include "base/CCGeometry.h"

namespace e2d {

class EGLTouchDelegate;

enum ResolutionPolicy {
    // The design area fills the frame, stretched on each axis on its own.
    kResolutionExactFit = 0,
    // The design area covers the whole frame at one scale; its overflow is cut.
    kResolutionNoBorder = 1,
    // The whole design area shows at one scale; borders may remain.
    kResolutionShowAll = 2,
    // The height fits; the design width follows the frame's aspect.
    kResolutionFixedHeight = 3,
    // The width fits; the design height follows the frame's aspect.
    kResolutionFixedWidth = 4,
    kResolutionUnKnown = 5,
};

// Touches handled by one platform event at most; further ones are ignored.
constexpr int kCCMaxTouchesPerEvent = 10;

class CCEGLViewProtocol {
public:
    CCEGLViewProtocol();
    virtual ~CCEGLViewProtocol();

    // Shuts the view down (the platform view goes away).
    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    // Presents the frame drawn since the last swap.
    virtual void swapBuffers() = 0;
    // Shows (open) or hides the text-input keyboard.
    virtual void setIMEKeyboardState(bool bOpen) = 0;

    virtual const CCSize& getFrameSize() const;
    // Sets the frame size, and the design size to the same; scales, viewport and
    // policy stay. A size not finite and positive is refused with a log line.
    virtual void setFrameSize(float width, float height);
    // The part of the design area on screen (differs from it under no-border).
    virtual CCSize getVisibleSize() const;
    virtual CCPoint getVisibleOrigin() const;
    // Lays the design area onto the frame by the policy; a size not finite and positive
    // (or one whose scales are not finite) is refused with a log line, the last good
    // one staying.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const CCSize& getDesignResolutionSize() const;
    // Not owned.
    virtual void setTouchDelegate(EGLTouchDelegate* pDelegate);
    // glViewport of a rectangle given in design points; one whose pixels are not finite,
    // lie beyond the integers or make a negative size is refused (with a log line the
    // first time). A size of no pixels is GL's to take: nothing is drawn there.
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    // glScissor of a rectangle given in design points; one whose pixels are not finite
    // is refused (with a log line the first time).
    virtual void setScissorInPoints(float x, float y, float w, float h);
    // GL's scissor-test state.
    virtual bool isScissorEnabled();
    // GL's scissor box in design points.
    virtual CCRect getScissorRect();
    // Keeps a non-empty name (at most 49 bytes and its terminator).
    virtual void setViewName(const char* pszViewName);
    // Raw touches: parallel arrays of ids and positions in frame pixels (y down).
    virtual void handleTouchesBegin(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, int ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, int ids[], float xs[], float ys[]);

    const CCRect& getViewPortRect() const { return m_obViewPortRect; }
    float getScaleX() const { return m_fScaleX; }
    float getScaleY() const { return m_fScaleY; }
    ResolutionPolicy getResolutionPolicy() const { return m_eResolutionPolicy; }
    const char* getViewName() const { return m_szViewName; }
    EGLTouchDelegate* getTouchDelegate() const { return m_pDelegate; }

    // Forgets the tracked touch and its id, for tests and a view rebuilt from scratch.
    static void resetTouchSlots();

protected:
    EGLTouchDelegate* m_pDelegate;
    CCSize m_obScreenSize;  // frame size in pixels
    CCSize m_obDesignResolutionSize;
    CCRect m_obViewPortRect;  // where the design area lands, in pixels
    char m_szViewName[50];
    float m_fScaleX;
    float m_fScaleY;
    ResolutionPolicy m_eResolutionPolicy;

private:
    enum TouchPhase { kTouchEnded, kTouchCancelled };
    void handleTouchesOfEnd(TouchPhase phase, int num, int ids[], float xs[], float ys[]);
    CCPoint toDesignPoint(float x, float y) const;
    // Tells the director the design size changed (when the view is the director's).
    void refreshDirector();
};

}  // namespace e2d
