// The utility service: font settings, GBK lead-byte test, memory figures, salted keys,
// the one-byte scrambler, the host-name cache, the millisecond clock, the zip entry
// and the string-resource lookup for the shell and the scripts.
#pragma once
#include <map>
#include "StringT.h"
#include "TSingleton.h"

class CVxEvtSet;
class VxEvtFunc;

class CVxUtil : public TSingleton<CVxUtil> {
public:
    // Platform ids (script constants); GetPlatform answers E_TP_MAC in this build.
    enum { E_TP_WIN32 = 0, E_TP_MAC = 1, E_TP_ANDROID = 2 };

    // Memory figures pushed in by the platform layer (bytes; CPU in percent, -1 unknown).
    struct MEM_INFO {
        unsigned uMemUsed;
        unsigned uMemVirtual;
        unsigned uMemAvailble;
        int nWarningLev;
        float fCpuUsage;
    };
    // A key made by MakeSaltKey and the clock value it was made at.
    struct SALT_KEY_INFO {
        StringT<char> strKey;
        unsigned dwTime;
        SALT_KEY_INFO() : dwTime(0) {}
    };

    // Resolver used on a cache miss: IPv4 address in network order, 0xFFFFFFFF when none.
    typedef unsigned long (*ResolveFunc)(const char* szHost);
    static constexpr unsigned long kUnresolved = 0xFFFFFFFFUL;

    CVxUtil();   // loads the string resources and "ini/font.ini" through the packages
    ~CVxUtil();  // frees the string resources, converter, event set and host cache

    int Init();  // opens the CP936 to UTF-16 converter; returns 1
    static unsigned GetPlatform() { return E_TP_MAC; }

    // Whether the byte at nPos begins a two-byte GBK character.
    bool IsDBCSLeadByte(const StringT<char>& strText, int nPos);
    const char* GetDefaultFontName() const { return m_strFontName.c_str(); }
    int GetFontSize() const { return m_nFontSize; }

    void PrintCurrentMem();           // refresh through event 0, log when it answers 1
    const MEM_INFO& GetCurrentMem();  // refresh through event 0, return the record
    void SetMemInfo(const MEM_INFO& info) { m_memInfo = info; }

    // Registers a handler for an event id; the pointer form takes ownership.
    bool RegisterEvent(int nEvtId, VxEvtFunc* pFunc);
    bool RegisterEvent(int nEvtId, const VxEvtFunc& func);  // registers a clone

    // MD5 key of text, salt and clock; the salt comes from the scrambled XML file strFile.
    SALT_KEY_INFO MakeSaltKey(const StringT<char>& strText, const StringT<char>& strType, const StringT<char>& strFile);
    StringT<char> Encrypt(const StringT<char>& strText);
    StringT<char> Decrypt(const StringT<char>& strText);

    // Cached IPv4 lookup (network order); kUnresolved when the name cannot be resolved.
    unsigned long GetHostByName(const StringT<char>& strHost);

    // Settings: the built-in salt pieces used when the salt file gives none.
    static void SetSaltPieces(const char* szAccount, const char* szOther);
    // Test seam: the resolver asked on a cache miss; NULL restores the system resolver.
    static void SetResolver(ResolveFunc pfnResolve);

private:
    void LoadFontSettings();
    bool ConvertsAlone(unsigned char byte);
    int FireMemRefresh();

    int m_nFontSize;
    StringT<char> m_strFontName;
    std::map<StringT<char>, unsigned long> m_mapHosts;
    void* m_pConv;         // iconv_t, NULL until Init
    CVxEvtSet* m_pEvtSet;  // created on the first RegisterEvent
    MEM_INFO m_memInfo;

    static ResolveFunc s_pfnResolve;
};

// The framework clock: milliseconds since the program was loaded (wraps after ~49.7 days).
// Thread-safe.
unsigned TimeGetTime();
// Test seam: a replacement clock; NULL restores the real one.
typedef unsigned (*VxTimeSourceFunc)();
void VxSetTimeSource(VxTimeSourceFunc pfnSource);

// The one-byte scrambler: every byte xor the key; either call undoes the other.
StringT<char> VxEncrypt(const StringT<char>& strText);
StringT<char> VxDecrypt(const StringT<char>& strText);
// Setting: the scrambler's key byte (default kVxScrambleKeyDefault).
const unsigned char kVxScrambleKeyDefault = 0x5A;
void VxSetScrambleKey(unsigned char ucKey);
unsigned char VxGetScrambleKey();

// Extracts a zip archive into an existing directory, replacing existing files.
int VxUnzip(const char* szZipFile, const char* szDestDir);
// Text of a string resource; "SE:<id>" when missing; empty without the utility service.
const char* VxGetStr(unsigned uId);
