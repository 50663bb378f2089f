// Input registries re-entered from a delegate's own destructor: a delegate that
// leaves the dispatchers as it dies, while the dispatcher's release of its handler
// is what kills it.
#include "../nodes/SceneTestEnv.h"
#include "input/CCKeypadDelegate.h"
#include "input/CCKeypadDispatcher.h"
#include "input/CCTouchDelegateProtocol.h"
#include "input/CCTouchDispatcher.h"

using namespace e2d;

namespace {

// Unregisters itself from both dispatchers in its destructor.
class SelfRemovingDelegate : public CCObject, public CCTouchDelegate, public CCKeypadDelegate {
public:
    explicit SelfRemovingDelegate(int* pDestroyed) : m_pDestroyed(pDestroyed) {}
    ~SelfRemovingDelegate() override {
        CCDirector* pDirector = CCDirector::sharedDirector();
        pDirector->getTouchDispatcher()->removeDelegate(this);
        pDirector->getKeypadDispatcher()->removeDelegate(this);
        ++*m_pDestroyed;
    }

private:
    int* m_pDestroyed;
};

class InputReentryTest : public e2dtest::SceneTest {};

TEST_F(InputReentryTest, DelegateLeavingFromItsDestructorAsItsHandlerGoes) {
    struct Case {
        const char* name;
        void (*add)(CCDirector*, SelfRemovingDelegate*, CCObject* pOther);
        void (*remove)(CCDirector*, SelfRemovingDelegate*);
    };
    const Case cases[] = {
        {"standard",
         [](CCDirector* d, SelfRemovingDelegate* p, CCObject* o) {
             d->getTouchDispatcher()->addStandardDelegate(dynamic_cast<CCTouchDelegate*>(o), 0);
             d->getTouchDispatcher()->addStandardDelegate(p, 1);
         },
         [](CCDirector* d, SelfRemovingDelegate* p) { d->getTouchDispatcher()->removeDelegate(p); }},
        {"targeted",
         [](CCDirector* d, SelfRemovingDelegate* p, CCObject* o) {
             d->getTouchDispatcher()->addTargetedDelegate(dynamic_cast<CCTouchDelegate*>(o), 0, true);
             d->getTouchDispatcher()->addTargetedDelegate(p, 1, true);
         },
         [](CCDirector* d, SelfRemovingDelegate* p) { d->getTouchDispatcher()->removeDelegate(p); }},
        {"keypad",
         [](CCDirector* d, SelfRemovingDelegate* p, CCObject* o) {
             d->getKeypadDispatcher()->addDelegate(dynamic_cast<CCKeypadDelegate*>(o));
             d->getKeypadDispatcher()->addDelegate(p);
         },
         [](CCDirector* d, SelfRemovingDelegate* p) { d->getKeypadDispatcher()->removeDelegate(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int destroyed = 0;
        // A second delegate placed before the dying one, so the array walk goes past
        // the slot that was just released.
        SelfRemovingDelegate* pOther = new SelfRemovingDelegate(&destroyed);
        SelfRemovingDelegate* pDying = new SelfRemovingDelegate(&destroyed);
        c.add(m_pDirector, pDying, pOther);
        drain();            // the handlers are autoreleased
        pDying->release();  // the handler holds the last reference
        c.remove(m_pDirector, pDying);
        EXPECT_EQ(1, destroyed);
        c.remove(m_pDirector, pOther);
        pOther->release();
        EXPECT_EQ(2, destroyed);
    }
}

}  // namespace
