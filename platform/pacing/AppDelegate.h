// AppDelegate: the program's engine application. It sets the director up at launch,
// forwards backgrounding and foregrounding to the engine and the shell, and replaces
// the per-frame tick with the frame pacing of logic ticks and drawing.
#pragma once

#include "pacing/CFramePacer.h"
#include "platform/CCApplication.h"

// Told of every display refresh and of each frame the director drew.
class IFrameListener {
public:
    // At the start of a refresh; false skips the pacing of this refresh (the
    // display link stands still).
    virtual bool OnRefresh() = 0;
    // After the director drew a frame.
    virtual void OnFrameDrawn() = 0;

protected:
    ~IFrameListener() {}
};

class AppDelegate : public e2d::CCApplication, private IFramePacerHost {
public:
    // Registers itself as the shared application.
    AppDelegate();
    ~AppDelegate() override;

    // Director set-up: 2D projection, the shared GL view, no statistics, 1/60 s,
    // no missing-file alerts, design size 640 x 960 without borders, an empty scene.
    bool applicationDidFinishLaunching() override;
    // Drawing stops, then the shell posts relay event 10.
    void applicationDidEnterBackground() override;
    // Drawing restarts, then the shell posts relay event 11.
    void applicationWillEnterForeground() override;
    // One display refresh: the frame pacing.
    void tick(double dDuration) override;

    // The listener told of refreshes and drawn frames (not owned; null for none).
    void SetFrameListener(IFrameListener* pListener) { m_pFrameListener = pListener; }
    CFramePacer& GetPacer() { return m_pacer; }

    // Design resolution of the first scene.
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 960;

private:
    // ===== IFramePacerHost: the framework clock, the shell facade, the director =====
    uint32_t NowMs() override;
    int LogicFps() override;
    int DrawInterval() override;
    void LogicTick() override;
    void DrawFrame() override;
    void Sleep(double dSeconds) override;

    CFramePacer m_pacer;
    IFrameListener* m_pFrameListener;
    bool m_bMusicPausedByBackground = false;  // resumed by the next foreground
};
