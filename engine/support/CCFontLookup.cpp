// CCFontLookup: resource font files, then fontconfig by name, then the
// default font; answers are cached by name. Resource fonts are read later
// through the file utilities, so they may come from the packages; the files
// fontconfig names are the system's, read from disk.
#include "support/CCFontLookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "support/CCFileUtils.h"

namespace e2d {

namespace {

// Guards both caches and, because lookUp runs only under it, also startFontconfig's flag; it is
// held for a whole lookup, so concurrent callers wait for each other.
std::mutex s_mutex;
// Each name's file, and whether fontconfig named it.
std::map<std::string, std::pair<std::string, bool>> s_cache;
// Code point to fallback file, "" when no font has it; misses are kept too.
std::map<uint32_t, std::string> s_fallbacks;

// Compares the text after the last dot, ignoring case: "Arial.TTF" passes, while "font.woff" and
// "Arial" do not.
bool hasFontExtension(const std::string& strName) {
    size_t nDot = strName.find_last_of('.');
    if (nDot == std::string::npos) return false;
    std::string strExt = strName.substr(nDot + 1);
    for (const char* pszExt : {"ttf", "otf", "ttc"}) {
        if (strcasecmp(strExt.c_str(), pszExt) == 0) return true;
    }
    return false;
}

// fontconfig's best font for a pattern (destroyed here); null when none.
FcPattern* bestMatch(FcPattern* pPattern) {
    // The pattern is destroyed whatever the outcome, so callers must not use it afterwards.
    FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult eResult = FcResultNoMatch;
    FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &eResult);
    FcPatternDestroy(pPattern);
    return pMatch;
}

// The best match for one property; "" unless the match carries the name
// itself (fontconfig answers every question with some font).
std::string matchByProperty(const char* pszProperty, const std::string& strName) {
    FcPattern* pPattern = FcPatternCreate();
    FcPatternAddString(pPattern, pszProperty, reinterpret_cast<const FcChar8*>(strName.c_str()));
    FcPattern* pMatch = bestMatch(pPattern);
    std::string strFile;
    if (pMatch == nullptr) return strFile;
    bool bSame = false;
    FcChar8* pszValue = nullptr;
    // A match may carry several values of a property; any one equal to the name, ignoring case,
    // counts. Asking for family "Foo" with no such font installed returns another font whose
    // families all differ, so the result stays "".
    for (int i = 0; !bSame && FcPatternGetString(pMatch, pszProperty, i, &pszValue) == FcResultMatch; ++i) {
        bSame = strcasecmp(reinterpret_cast<const char*>(pszValue), strName.c_str()) == 0;
    }
    if (bSame && FcPatternGetString(pMatch, FC_FILE, 0, &pszValue) == FcResultMatch) {
        strFile = reinterpret_cast<const char*>(pszValue);
    }
    FcPatternDestroy(pMatch);
    return strFile;
}

std::string defaultFont() {
    // No name check here: whatever fontconfig picks for sans-serif is accepted.
    FcPattern* pMatch = bestMatch(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif")));
    std::string strFile;
    FcChar8* pszFile = nullptr;
    if (pMatch != nullptr && FcPatternGetString(pMatch, FC_FILE, 0, &pszFile) == FcResultMatch) {
        strFile = reinterpret_cast<const char*>(pszFile);
    }
    if (pMatch != nullptr) FcPatternDestroy(pMatch);
    return strFile;
}

// Starts fontconfig once; its state is given back at exit.
bool startFontconfig() {
    // Set only on success, so a failed FcInit is tried again on the next call; FcFini is
    // registered once.
    static bool s_bStarted = false;
    if (!s_bStarted) {
        s_bStarted = FcInit() != FcFalse;
        if (s_bStarted) std::atexit([] { FcFini(); });
    }
    return s_bStarted;
}

std::pair<std::string, bool> lookUp(const std::string& strName) {
    // A resolved path that does not exist falls through to fontconfig with the stem.
    if (hasFontExtension(strName)) {
        CCFileUtils* pUtils = CCFileUtils::sharedFileUtils();
        std::string strFull = pUtils->fullPathForFilename(strName.c_str());
        if (pUtils->isFileExist(strFull)) {
            return {strFull, false};
        }
    }
    std::string strStem = CCFontLookup::fontStem(strName);
    if (!strStem.empty() && startFontconfig()) {
        // The first non-empty match wins, in this order; "fonts/DejaVuSans.ttf" missing from the
        // resources is asked as "DejaVuSans".
        for (const char* pszProperty : {FC_POSTSCRIPT_NAME, FC_FAMILY, FC_FULLNAME}) {
            std::string strFile = matchByProperty(pszProperty, strStem);
            if (!strFile.empty()) return {strFile, true};
        }
    }
    // Reached too for an empty stem; marked as system because the default comes from fontconfig.
    return {startFontconfig() ? defaultFont() : "", true};
}

}  // namespace

// "fonts/Marker Felt.ttf" gives "Marker Felt", "a.b.otf" gives "a.b", ".hidden" stays whole
// because a leading dot is kept, and "dir/" gives "".
std::string CCFontLookup::fontStem(const std::string& strName) {
    size_t nSlash = strName.find_last_of('/');
    std::string strLast = nSlash == std::string::npos ? strName : strName.substr(nSlash + 1);
    size_t nDot = strLast.find_last_of('.');
    return nDot == std::string::npos || nDot == 0 ? strLast : strLast.substr(0, nDot);
}

std::string CCFontLookup::fontFileForName(const char* pszFontName, bool* pbSystem) {
    std::string strName = pszFontName != nullptr ? pszFontName : "";
    std::lock_guard<std::mutex> oLock(s_mutex);
    auto it = s_cache.find(strName);
    // Every answer is cached, "" included, until purge; "Arial" and "Arial.ttf" are separate
    // entries.
    if (it == s_cache.end()) it = s_cache.emplace(strName, lookUp(strName)).first;
    if (pbSystem != nullptr) *pbSystem = it->second.second;
    return it->second.first;
}

std::string CCFontLookup::fallbackFileForCode(uint32_t uCode) {
    std::lock_guard<std::mutex> oLock(s_mutex);
    auto it = s_fallbacks.find(uCode);
    if (it != s_fallbacks.end()) return it->second;
    std::string strFile;
    if (startFontconfig()) {
        FcPattern* pPattern = FcPatternCreate();
        FcCharSet* pChars = FcCharSetCreate();
        FcCharSetAddChar(pChars, uCode);
        FcPatternAddCharSet(pPattern, FC_CHARSET, pChars);
        FcCharSetDestroy(pChars);
        FcPattern* pMatch = bestMatch(pPattern);
        FcCharSet* pHas = nullptr;
        FcChar8* pszFile = nullptr;
        // fontconfig returns its closest font even without the character, so the match's own set
        // is checked before its file is taken.
        if (pMatch != nullptr && FcPatternGetCharSet(pMatch, FC_CHARSET, 0, &pHas) == FcResultMatch &&
            FcCharSetHasChar(pHas, uCode) && FcPatternGetString(pMatch, FC_FILE, 0, &pszFile) == FcResultMatch) {
            strFile = reinterpret_cast<const char*>(pszFile);
        }
        if (pMatch != nullptr) FcPatternDestroy(pMatch);
    }
    // Past 4096 codes, new answers are no longer cached and are looked up on every call.
    if (s_fallbacks.size() < 4096) s_fallbacks[uCode] = strFile;
    return strFile;
}

// fontconfig stays started; only the answers are dropped.
void CCFontLookup::purge() {
    std::lock_guard<std::mutex> oLock(s_mutex);
    s_cache.clear();
    s_fallbacks.clear();
}

}  // namespace e2d
