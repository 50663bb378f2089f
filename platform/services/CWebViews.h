// The in-game web views as the Linux host keeps them: nothing is rendered; each view
// records its page, frame, visibility and buttons. The in-game browser has close,
// back and forward buttons; the bare view shows a page in a rectangle of the screen.
#pragma once

#include <string>
#include <vector>

struct CWebFrame {
    int x = 0, y = 0, width = 0, height = 0;  // points, origin at the top left
    bool operator==(const CWebFrame& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// The screen the rectangles convert against: its scale and its height in points.
struct CWebScreen {
    float fScale = 2.0f;
    float fHeight = 480.0f;
};

// The rectangle of a script (pixels, origin at the bottom left) in points from the top.
CWebFrame ConvertScriptRect(const CWebScreen& screen, double x, double y, double width, double height);

class CWebViewController {
public:
    // Loads the URL; only-close hides the back and forward buttons.
    void openURL(const std::string& strUrl, bool bOnlyClose);
    void goBack();
    void goForward();
    // The close button: out of the view tree; the scripts are not told.
    void closeWindow() { bInView = false; }
    // The page's loading callbacks drive the activity indicator.
    void webViewDidStartLoad() { bLoading = true; }
    void webViewDidFinishLoad() { bLoading = false; }
    // The browser never turns with the device.
    bool shouldAutorotateToInterfaceOrientation(int) const { return false; }

    bool bInView = false;
    bool bBackForwardShown = true;
    bool bLoading = false;  // the activity indicator spins
    CWebFrame frame;
    std::string strUrl;
    std::vector<std::string> vecHistory;
    size_t nHistoryIndex = 0;
    // Titles of the close, back and forward buttons: the keys "10001" to "10003"
    // (no translations here).
    std::string strCloseTitle = "10001", strBackTitle = "10002", strForwardTitle = "10003";
};

// The notice-board controller: a page with a back button that closes it. Nothing in
// the game makes one; it is kept for notice pages.
class CCallBoardController {
public:
    // Loads the URL ignoring locally cached data (cache policy 1), 60-second timeout.
    void openURL(const std::string& strUrl);
    // The back button: out of the view tree.
    void goBack() { bInView = false; }
    void webViewDidStartLoad() { bLoading = true; }
    void webViewDidFinishLoad() { bLoading = false; }
    // A failed load changes nothing.
    void webViewDidFailLoad() {}
    // It never turns with the device.
    bool shouldAutorotateToInterfaceOrientation(int) const { return false; }

    bool bInView = false;
    bool bLoading = false;  // the activity indicator spins
    std::string strUrl;
    std::vector<std::string> vecLoads;  // every URL loaded, the last 256
    int nCachePolicy = 0;
    int nTimeout = 0;
};

// The bare web view of a rectangle page.
struct CCommonWebView {
    bool bInView = false;
    CWebFrame frame{0, 0, 320, 480};
    std::vector<std::string> vecLoads;  // every URL loaded, "about:blank" included
    int nCachePolicy = 0;
    int nTimeout = 0;
};

class CWebViews {
public:
    explicit CWebViews(const CWebScreen& screen) : m_screen(screen) {}

    // Creates both views; the browser fills the root view (width x height points).
    void initSubView(int nWidth, int nHeight);
    bool IsCreated() const { return m_bCreated; }

    bool OnProcOpenURL(const std::string& strUrl);
    bool OnProcStyleUrl(const std::string& strJson);
    bool OnProcOpenUrlInRect(const std::string& strJson);
    bool OnProcOpenCallBoard(const std::string& strJson);
    bool OnProcCloseWebPage();

    CWebViewController& Browser() { return m_browser; }
    CCommonWebView& Common() { return m_common; }

private:
    CWebScreen m_screen;
    bool m_bCreated = false;
    CWebViewController m_browser;
    CCommonWebView m_common;
};
