// CCApplication: the engine's application object. The platform's application
// derives from it; the frame clock calls its per-frame tick.
#pragma once

namespace e2d {

enum ccLanguageType {
    kLanguageEnglish = 0,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageItalian,
    kLanguageGerman,
    kLanguageSpanish,
    kLanguageDutch,
    kLanguageRussian,
    kLanguageKorean,
    kLanguageJapanese,
    kLanguageHungarian,
    kLanguagePortuguese,
    kLanguageArabic,
};

enum TargetPlatform {
    kTargetWindows,
    kTargetLinux,
    kTargetMacOS,
    kTargetAndroid,
    kTargetIphone,
    kTargetIpad,
};

class CCApplicationProtocol {
public:
    virtual ~CCApplicationProtocol() {}

    // The engine is set up; false stops the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Hands the director's interval to the frame clock.
    virtual void setAnimationInterval(double interval) = 0;
    virtual ccLanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;
};

class CCApplication : public CCApplicationProtocol {
public:
    // Registers this object as the shared application.
    CCApplication();
    // Clears the registration.
    ~CCApplication() override;

    // The registered application, or null.
    static CCApplication* sharedApplication();

    // applicationDidFinishLaunching, then, when it answers true, the frame clock's
    // main loop; answers 0.
    int run();
    void setAnimationInterval(double interval) override;
    // From the language code of the host's language setting.
    ccLanguageType getCurrentLanguage() override;
    // kTargetIpad for the pad idiom, else kTargetIphone.
    TargetPlatform getTargetPlatform() override;
    // Once per display refresh with the refresh's duration in seconds; one pass of
    // the director's main loop here.
    virtual void tick(double duration);

    // The language of a code such as "nl", "pt-BR" or "zh_CN.UTF-8"; English when unknown.
    static ccLanguageType languageFromCode(const char* pszCode);

private:
    static CCApplication* s_pSharedApplication;
};

}  // namespace e2d
