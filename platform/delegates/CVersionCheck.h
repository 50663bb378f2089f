// CVersionCheck: fetches the version document {"version", "size"} over HTTP and
// either tells the scripts that no update is needed (relay 4 with 3) or asks the
// player to update (an alert whose buttons both end the application).
#pragma once

#include <string>
#include <vector>

class IVxHttp;

class CVersionCheck {
public:
    // nInstalledVersion: the integer value of the installed short version.
    explicit CVersionCheck(int nInstalledVersion);
    ~CVersionCheck();

    // doUpdate: parses {"versionUrl"} and starts the GET; nothing when the text is
    // not JSON. A URL that cannot be fetched reports like a failed connection.
    void Start(const std::string& strJson);
    // Delivers the finished connection, if any (main thread).
    void Poll();
    bool IsRunning() const { return m_uReqId != 0; }
    // Drops the data gathered so far.
    void DropData() { m_vecData.clear(); }

    // Splits "http://host[:port]/target"; false for other URLs.
    static bool SplitUrl(const std::string& strUrl, std::string& strHost, unsigned short& usPort,
                         std::string& strTarget);

private:
    void OnFailed();
    void OnFinished();
    // Button 1 opens the update page, then exits; button 0 exits.
    static void OnAlertAnswer(int nButton);

    int m_nInstalledVersion;
    IVxHttp* m_pHttp;
    unsigned m_uReqId;
    std::vector<char> m_vecData;
};

// Posts relay 4 (auto-patch) with 3: no update, the scripts carry on.
void PostNoUpdate();
