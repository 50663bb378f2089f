// CCApplication: registration, the start of the main loop and the default tick.
#include "platform/CCApplication.h"

#include <cstring>

#include "director/CCDirector.h"
#include "platform/CCFrameClock.h"
#include "platform/CCHostConfig.h"

namespace e2d {

CCApplication* CCApplication::s_pSharedApplication = nullptr;

// The last application constructed wins. The destructor clears the registration only while it
// still points at itself, so destroying an older object leaves a newer one registered.
CCApplication::CCApplication() { s_pSharedApplication = this; }

CCApplication::~CCApplication() {
    if (s_pSharedApplication == this) s_pSharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication() { return s_pSharedApplication; }

int CCApplication::run() {
    // When launching answers false, no main loop is started; run answers 0 either way.
    if (applicationDidFinishLaunching()) CCFrameClock::sharedFrameClock()->startMainLoop();
    return 0;
}

void CCApplication::setAnimationInterval(double interval) {
    CCFrameClock::sharedFrameClock()->setAnimationInterval(interval);
}

// The duration is unused here; a subclass can override tick to use it.
void CCApplication::tick(double) { CCDirector::sharedDirector()->mainLoop(); }

ccLanguageType CCApplication::languageFromCode(const char* pszCode) {
    static const struct {
        const char* code;
        ccLanguageType language;
    } kLanguages[] = {
        {"en", kLanguageEnglish}, {"zh", kLanguageChinese},  {"fr", kLanguageFrench},    {"it", kLanguageItalian},
        {"de", kLanguageGerman},  {"es", kLanguageSpanish},  {"nl", kLanguageDutch},     {"ru", kLanguageRussian},
        {"ko", kLanguageKorean},  {"ja", kLanguageJapanese}, {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese},
        {"ar", kLanguageArabic},
    };
    if (!pszCode) return kLanguageEnglish;
    // The language code is what comes before a region or encoding.
    const size_t len = std::strcspn(pszCode, "-_.@:");
    for (const auto& entry : kLanguages) {
        // Only codes exactly two characters long are compared, case-sensitively, so "EN" or "eng"
        // fall through to English.
        if (len == 2 && std::strncmp(pszCode, entry.code, 2) == 0) return entry.language;
    }
    return kLanguageEnglish;
}

ccLanguageType CCApplication::getCurrentLanguage() { return languageFromCode(CCHost::config().strLanguage.c_str()); }

TargetPlatform CCApplication::getTargetPlatform() {
    // Every idiom other than pad maps to the phone target.
    return CCHost::config().nIdiom == kCCIdiomPad ? kTargetIpad : kTargetIphone;
}

}  // namespace e2d
