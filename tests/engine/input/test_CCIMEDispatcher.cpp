// Keypad and input-method dispatch: registration, attach and detach rules, text
// delivery and keyboard notifications.
#include "../nodes/SceneTestEnv.h"
#include "input/CCIMEDispatcher.h"
#include "input/CCKeypadDelegate.h"
#include "input/CCKeypadDispatcher.h"

using namespace e2d;

namespace {

// Fixture for the IME and keypad tests; each test uses the `m_log` event list, `m_pDirector` and
// `drain()` that it inherits from SceneTest.
class InputRegistryTest : public e2dtest::SceneTest {};

// A text receiver with settable permissions, recording "<name>:<call>".
class TextProbe : public CCIMEDelegate {
public:
    // Only the pointer to the log is kept, so the log must outlive the probe; every entry is
    // prefixed with the name given here.
    TextProbe(e2dtest::EventLog* pLog, const char* pName) : m_pLog(pLog), m_name(pName) {}
    // The permission flags are read at the moment of each call, so a test can flip them between
    // attach and detach attempts.
    bool canAttachWithIME() override { return m_bCanAttach; }
    bool canDetachWithIME() override { return m_bCanDetach; }
    void didAttachWithIME() override { note("attached"); }
    void didDetachWithIME() override { note("detached"); }
    // Exactly `len` bytes are copied, so `("hey", 2)` is recorded as `"insert he"` and the rest of
    // the string is ignored.
    void insertText(const char* text, int len) override { note("insert " + std::string(text, len)); }
    void deleteBackward() override { note("delete"); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo&) override { note("willShow"); }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo&) override { note("didHide"); }

    bool m_bCanAttach = true;
    bool m_bCanDetach = true;

private:
    void note(const std::string& what) { m_pLog->push_back(m_name + ":" + what); }
    e2dtest::EventLog* m_pLog;
    std::string m_name;
};

// Overrides nothing, so the base class's default answers apply; the next test expects them to
// refuse both attaching and detaching.
class PlainDelegate : public CCIMEDelegate {};

TEST_F(InputRegistryTest, PlainDelegateCanNeverAttach) {
    PlainDelegate plain;
    EXPECT_FALSE(plain.attachWithIME());
    EXPECT_FALSE(plain.detachWithIME());
    // A refused attach leaves no delegate holding the keyboard.
    EXPECT_EQ(nullptr, CCIMEDispatcher::sharedDispatcher()->getDelegateWithIME());
}

TEST_F(InputRegistryTest, AttachRulesAndTextGoToTheHolderOnly) {
    CCIMEDispatcher* ime = CCIMEDispatcher::sharedDispatcher();
    TextProbe a(&m_log, "a");
    TextProbe b(&m_log, "b");
    ASSERT_TRUE(a.attachWithIME());
    // While the holder refuses to detach, another delegate cannot take the keyboard, and the
    // holder stays `a`.
    a.m_bCanDetach = false;
    EXPECT_FALSE(b.attachWithIME());
    EXPECT_EQ(&a, ime->getDelegateWithIME());
    a.m_bCanDetach = true;
    // Once `a` allows it, `a` is detached before `b` is attached, which gives the log order
    // `a:detached`, `b:attached`.
    EXPECT_TRUE(b.attachWithIME());
    // Text goes only to the current holder, and only the first two bytes are delivered.
    ime->dispatchInsertText("hey", 2);
    // Zero length and null text are dropped without reaching the holder; neither call adds a log
    // entry.
    ime->dispatchInsertText("x", 0);
    ime->dispatchInsertText(nullptr, 3);
    ime->dispatchDeleteBackward();
    // A detach request from a delegate that does not hold the keyboard fails and logs nothing.
    EXPECT_FALSE(a.detachWithIME()) << "not the holder";
    b.m_bCanDetach = false;
    // The holder's own refusal keeps it attached; the later successful detach is the only one
    // logged for `b`.
    EXPECT_FALSE(b.detachWithIME());
    b.m_bCanDetach = true;
    EXPECT_TRUE(b.detachWithIME());
    EXPECT_EQ((e2dtest::EventLog{"a:attached", "a:detached", "b:attached", "b:insert he", "b:delete", "b:detached"}),
              m_log);
}

// Keyboard show and hide notifications reach every live delegate, whether or not it is attached,
// newest delegate first.
TEST_F(InputRegistryTest, KeyboardNotificationsReachEveryDelegateNewestFirst) {
    CCIMEKeyboardNotificationInfo info = {CCRectZero, CCRectMake(0, 0, 640, 300), 0.25f};
    TextProbe a(&m_log, "a");
    {
        TextProbe b(&m_log, "b");
        // Sent before anyone attaches, it still reaches both probes, first `b` (the newer) and
        // then `a`.
        CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardWillShow(info);
        ASSERT_TRUE(b.attachWithIME());
    }
    // The holder died: nobody holds the keyboard and typed text is dropped.
    EXPECT_EQ(nullptr, CCIMEDispatcher::sharedDispatcher()->getDelegateWithIME());
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("lost", 4);
    // `b` has been destroyed by now, so only `a` gets the hide notification.
    CCIMEDispatcher::sharedDispatcher()->dispatchKeyboardDidHide(info);
    EXPECT_EQ((e2dtest::EventLog{"b:willShow", "a:willShow", "b:attached", "a:didHide"}), m_log);
}

// A keypad receiver that counts its keys.
class KeyProbe : public CCObject, public CCKeypadDelegate {
public:
    // Each key callback only bumps its counter, so the tests count how many handlers delivered the
    // key.
    void keyBackClicked() override { ++m_nBack; }
    void keyMenuClicked() override { ++m_nMenu; }
    int m_nBack = 0;
    int m_nMenu = 0;
};

// Registering one delegate twice creates two handlers, and each handler delivers the key
// separately.
TEST_F(InputRegistryTest, KeypadDelegateTwiceGetsTwoHandlers) {
    CCKeypadDispatcher* keypad = m_pDirector->getKeypadDispatcher();
    KeyProbe* probe = new KeyProbe();
    keypad->addDelegate(probe);
    keypad->addDelegate(probe);
    // A null delegate is ignored, so the count stays at two.
    keypad->addDelegate(nullptr);
    EXPECT_EQ(2u, keypad->getDelegateCount());
    // One reference belongs to the test and one to each of the two handlers.
    EXPECT_EQ(3u, probe->retainCount());
    keypad->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(2, probe->m_nBack);
    // Each removal takes away one handler; the third removal, with no handler left, changes
    // nothing.
    keypad->removeDelegate(probe);
    EXPECT_EQ(1u, keypad->getDelegateCount());
    keypad->dispatchKeypadMSG(kTypeMenuClicked);
    EXPECT_EQ(1, probe->m_nMenu);
    keypad->removeDelegate(probe);
    keypad->removeDelegate(probe);
    EXPECT_EQ(0u, keypad->getDelegateCount());
    // Flushes pending autoreleases, so that the retain count shows only the test's own reference.
    drain();
    EXPECT_EQ(1u, probe->retainCount());
    probe->release();
}

TEST_F(InputRegistryTest, KeypadChangesDuringAKeyWaitUntilItIsDelivered) {
    CCKeypadDispatcher* keypad = m_pDirector->getKeypadDispatcher();
    // The return value reports whether any delegate was registered to receive the key.
    EXPECT_FALSE(keypad->dispatchKeypadMSG(kTypeBackClicked)) << "nobody registered";
    struct Quitter : public CCObject, public CCKeypadDelegate {
        CCKeypadDispatcher* keypad = nullptr;
        KeyProbe* newcomer = nullptr;
        int backs = 0;
        void keyBackClicked() override {
            ++backs;
            // Both changes are made while the key is being delivered, and the test expects them to
            // take effect only after the delivery ends.
            keypad->removeDelegate(this);
            keypad->addDelegate(newcomer);
        }
    };
    Quitter* quitter = new Quitter();
    KeyProbe* newcomer = new KeyProbe();
    quitter->keypad = keypad;
    quitter->newcomer = newcomer;
    keypad->addDelegate(quitter);
    EXPECT_TRUE(keypad->dispatchKeypadMSG(kTypeBackClicked));
    EXPECT_EQ(1, quitter->backs);
    EXPECT_EQ(0, newcomer->m_nBack) << "added during the key: not called for it";
    // On the second press `quitter` is gone and `newcomer` is registered, so only the newcomer's
    // count rises.
    keypad->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ(1, quitter->backs);
    EXPECT_EQ(1, newcomer->m_nBack);
    keypad->removeDelegate(newcomer);
    // Drained before the final releases, so the objects are not released while the pool still has
    // entries for them.
    drain();
    quitter->release();
    newcomer->release();
}

}  // namespace
