// In-game web views: recorders of what the scripts showed.
#include "services/CWebViews.h"

#include <cmath>

#include "services/CHostApplication.h"
#include "services/JsonPayload.h"
#include "host/RecentCalls.h"

namespace {

// A float truncated toward zero into the int range (0 for what is not a number).
int TruncatedInt(double d) {
    // Non-finite input (NaN, either infinity) gives 0, and values past the int limits clamp before
    // the cast, because converting an out-of-range double to int is undefined. For example, 3e9
    // gives 2147483647 and -7.9 gives -7.
    if (!std::isfinite(d)) return 0;
    if (d >= 2147483647.0) return 2147483647;
    // The minimum is written as -2147483647 - 1 so the expression stays an int.
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(d);
}

// A numeric text goes through atof, so "12px" reads as 12 and "abc" as 0, and both still count as
// present; null, booleans, arrays and objects count as absent.
bool JsonNumber(const Json& j, const char* pszKey, double& dOut) {
    auto it = j.find(pszKey);
    if (it == j.end()) return false;
    if (it->is_number()) dOut = it->get<double>();
    else if (it->is_string()) dOut = atof(it->get_ref<const std::string&>().c_str());
    else return false;
    return true;
}

}  // namespace

// Divides by the scale, using 1 when the scale is not positive, then flips the origin to the top.
// With scale 2 and height 480, the rect (100, 200, 300, 400) gives x=50, nY=100, width=150,
// height=200 and y=480-100-200=180.
CWebFrame ConvertScriptRect(const CWebScreen& screen, double x, double y, double width, double height) {
    const double s = screen.fScale > 0 ? screen.fScale : 1.0;
    CWebFrame frame;
    frame.x = TruncatedInt(x / s);
    const int nY = TruncatedInt(y / s);
    frame.width = TruncatedInt(width / s);
    frame.height = TruncatedInt(height / s);
    // The flip uses the already truncated nY and height, so y agrees with the whole-point values
    // the frame stores.
    frame.y = TruncatedInt(static_cast<double>(screen.fHeight) - nY - frame.height);
    return frame;
}

// ===== the in-game browser =====

void CWebViewController::openURL(const std::string& strUrl_, bool bOnlyClose) {
    // Entries after the current index are dropped before the push. History [a,b,c] at index 0
    // followed by openURL(d) becomes [a,d] at index 1. The index is read back from the size after
    // the push, so it always names the new entry.
    bBackForwardShown = !bOnlyClose;
    strUrl = strUrl_;
    if (nHistoryIndex + 1 < vecHistory.size()) vecHistory.resize(nHistoryIndex + 1);
    PushRecentCall(vecHistory, strUrl_);
    nHistoryIndex = vecHistory.size() - 1;
    bLoading = true;
}

// bLoading is set before the bounds check, so it is also set at the first entry, where the URL
// stays unchanged.
void CWebViewController::goBack() {
    bLoading = true;
    if (nHistoryIndex > 0) strUrl = vecHistory[--nHistoryIndex];
}

// Forward entries exist only after goBack, because openURL cuts everything past the index.
void CWebViewController::goForward() {
    bLoading = true;
    if (nHistoryIndex + 1 < vecHistory.size()) strUrl = vecHistory[++nHistoryIndex];
}

// ===== the notice board =====

void CCallBoardController::openURL(const std::string& strUrl_) {
    // Each load resets the cache policy and timeout; they are not kept from the previous page.
    strUrl = strUrl_;
    PushRecentCall(vecLoads, strUrl_);
    nCachePolicy = 1;
    nTimeout = 60;
}

// ===== the root view controller's web operations =====

void CWebViews::initSubView(int nWidth, int nHeight) {
    // Only the browser's frame is set here; the common view keeps its default 320x480 until a
    // rectangle call.
    m_bCreated = true;
    m_browser.frame = CWebFrame{0, 0, nWidth, nHeight};
}

bool CWebViews::OnProcOpenURL(const std::string& strUrl) {
    // The URL is not checked, so an empty one is accepted; the result is always true, and the back
    // and forward buttons are shown.
    m_browser.bInView = true;
    m_browser.openURL(strUrl, false);
    return true;
}

// Both texts must be present and non-empty. "browser" goes to the host application's opener, and
// "onlyClose" goes to the in-game browser without back and forward buttons. Any other style
// changes nothing yet still returns true.
bool CWebViews::OnProcStyleUrl(const std::string& strJson) {
    Json j;
    std::string strStyle, strUrl;
    if (!ParseJsonObject(strJson, j) || !JsonText(j, "style", strStyle) || strStyle.empty() ||
        !JsonText(j, "url", strUrl) || strUrl.empty())
        return false;
    if (strStyle == "browser") {
        CHostApplication::Get().OpenURL(strUrl);
    } else if (strStyle == "onlyClose") {
        m_browser.bInView = true;
        m_browser.openURL(strUrl, true);
    }
    return true;
}

bool CWebViews::OnProcOpenUrlInRect(const std::string& strJson) {
    Json j;
    std::string strUrl;
    double x = 0, y = 0, w = 0, h = 0;
    if (!ParseJsonObject(strJson, j) || !JsonText(j, "url", strUrl) || !JsonNumber(j, "x", x) ||
        !JsonNumber(j, "y", y) || !JsonNumber(j, "width", w) || !JsonNumber(j, "height", h))
        return false;
    // "about:blank" is recorded before the real URL, so each rectangle load adds two entries.
    PushRecentCall(m_common.vecLoads, std::string("about:blank"));
    m_common.bInView = true;
    // Whole pixels from the scripts: the numbers are their integer values.
    m_common.frame = ConvertScriptRect(m_screen, std::trunc(x), std::trunc(y), std::trunc(w), std::trunc(h));
    PushRecentCall(m_common.vecLoads, strUrl);
    m_common.nCachePolicy = 1;
    m_common.nTimeout = 60;
    return true;
}

// A non-empty style hands over to OnProcStyleUrl and returns its answer. Otherwise the rectangle
// path's result is ignored, so a payload without coordinates still gives true.
bool CWebViews::OnProcOpenCallBoard(const std::string& strJson) {
    Json j;
    if (!ParseJsonObject(strJson, j)) return false;
    std::string strStyle;
    if (JsonText(j, "style", strStyle) && !strStyle.empty()) return OnProcStyleUrl(strJson);
    OnProcOpenUrlInRect(strJson);
    return true;
}

// Only the common view is hidden; the browser is closed through its own close button.
bool CWebViews::OnProcCloseWebPage() {
    m_common.bInView = false;
    return true;
}
