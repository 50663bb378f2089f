// Event records, callbacks, the handler set and the single-callback holder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "VxEvent.h"
#include "base/CVxMemery.h"

using rztest::LogCapture;

namespace {

// A callback answering tag * 100 + event id; its clones note their destruction.
class CTagged : public VxEvtFuncImpl<CTagged> {
public:
    explicit CTagged(int nTag) : m_nTag(nTag), m_bClone(false) {}
    // Only copies set m_bClone, so only copies record their destruction; the temporaries handed to
    // Register leave no trace.
    CTagged(const CTagged& other) : VxEvtFuncImpl<CTagged>(other), m_nTag(other.m_nTag), m_bClone(true) {}
    ~CTagged() override {
        if (m_bClone) Destroyed().push_back(m_nTag);
    }
    // E.g. tag 4 fired with event 3 answers 4 * 100 + 3 = 403.
    int Invoke(VxEvtArgs& args) override { return m_nTag * 100 + args.GetEvtType(); }

    static std::vector<int>& Destroyed() {
        // A function-local static that SetUp clears before each test, so each test sees only its
        // own destructions.
        static std::vector<int> s_destroyed;
        return s_destroyed;
    }

private:
    int m_nTag;
    bool m_bClone;
};

// Event 7 gives 14.
int Doubler(VxEvtArgs& args) { return args.GetEvtType() * 2; }

class CReceiver {
public:
    virtual ~CReceiver() {}
    virtual int OnEvent(VxEvtArgs& args) { return 1; }
};
class CDerivedReceiver : public CReceiver {
public:
    int OnEvent(VxEvtArgs& args) override {
        // The static_cast is valid only because this receiver is fired with a VxRelayEvtArgs.
        VxRelayEvtArgs& relay = static_cast<VxRelayEvtArgs&>(args);
        // For relay(7, 2, 3, "abcd") this gives 2 + 3 + 4 = 9, which is distinct from the base
        // class's 1.
        return relay.nParam1 + relay.nParam2 + (int)relay.strArg.size();
    }
};

class VxEventTest : public testing::Test {
protected:
    void SetUp() override {
        rztest::EnsureFramework();
        CTagged::Destroyed().clear();
    }
};

}  // namespace

TEST_F(VxEventTest, RecordsAndCallbacks) {
    EXPECT_EQ(0, VxEvtArgs().GetEvtType());
    VxRelayEvtArgs relay(7, 2, 3, "abcd");
    EXPECT_EQ(7, relay.GetEvtType());
    VxOpteEvtArgs touch(4);
    EXPECT_EQ(0, touch.nReserved);

    VxEvtGlobalFuncObj global(&Doubler);
    EXPECT_EQ(14, global.Invoke(relay));
    CDerivedReceiver receiver;
    // Binding the base member pointer to a derived object reaches CDerivedReceiver::OnEvent, so
    // the clone answers 9 and not 1.
    VxEvtFuncImplMemFunc<CReceiver> member(&receiver, &CReceiver::OnEvent);  // virtual call
    VxEvtFunc* clone = member.Clone();
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ(9, clone->Invoke(relay));
    VxEvtFuncRelease(clone);
}

TEST_F(VxEventTest, SetRegisterFireReplaceClear) {
    CVxEvtSet set;
    VxEvtArgs ev3(3), ev5(5), ev9(9);
    // An id with no handler fires as 0.
    EXPECT_EQ(0, set.Fire(ev3));  // never registered
    EXPECT_FALSE(set.Has(3));

    // Register answers 1 and keeps its own copy; the temporary dies at the end of the statement
    // without recording anything.
    EXPECT_EQ(1, set.Register(3, CTagged(1)));
    EXPECT_EQ(1, set.Register(5, CTagged(2)));
    EXPECT_EQ(1, set.Register(3, CTagged(4)));  // replaces: the first clone is destroyed
    EXPECT_EQ(std::vector<int>{1}, CTagged::Destroyed());
    EXPECT_EQ(403, set.Fire(ev3));
    EXPECT_EQ(205, set.Fire(ev5));

    VxEvtFunc* owned = CTagged(6).Clone();
    // A pointer is taken over by the set, as the later Clear destroying tag 6 shows.
    EXPECT_EQ(1, set.Register(9, owned));
    EXPECT_EQ(1, set.Register(9, owned));  // the same pointer again is not destroyed
    EXPECT_EQ(609, set.Fire(ev9));

    set.Clear();  // ascending id order
    // Tag 1 was destroyed earlier by the replacement; Clear then destroys ids 3, 5 and 9 in that
    // order, giving tags 4, 2 and 6.
    EXPECT_EQ((std::vector<int>{1, 4, 2, 6}), CTagged::Destroyed());
    EXPECT_FALSE(set.Has(3));
    EXPECT_EQ(0, set.Fire(ev3));
}

TEST_F(VxEventTest, FailedCloneStoresANullHandler) {
    CVxEvtSet set;
    VxEvent holder;
    // A budget of 0 makes every clone fail, yet Register still answers 1 and Reg still answers
    // true, each storing a null handler.
    CVxMemery::SetAllocBudget(0);
    EXPECT_EQ(1, set.Register(8, CTagged(1)));
    EXPECT_TRUE(holder.Reg(CTagged(2)));
    CVxMemery::SetAllocBudget(-1);
    EXPECT_TRUE(set.Has(8));
    VxEvtArgs ev8(8);
    EXPECT_EQ(0, set.Fire(ev8));
    EXPECT_EQ(nullptr, holder.m_pFunc);
    // A null handler fires as 0 in the set but as 1 in the holder, the same value an empty holder
    // gives.
    EXPECT_EQ(1, holder.Fire());

    CVxEvtSet copy;
    EXPECT_EQ(1, set.CopyTo(&copy));  // a NULL handler is copied as a NULL entry
    EXPECT_TRUE(copy.Has(8));
}

TEST_F(VxEventTest, CopyToReplacesSharedIdsAndKeepsOthers) {
    CVxEvtSet src, dest;
    src.Register(1, CTagged(1));
    src.Register(2, CTagged(2));
    dest.Register(2, CTagged(7));
    dest.Register(3, CTagged(8));
    // Only id 2 is in both sets, so just dest's own tag-7 copy is destroyed; its id 3 stays.
    EXPECT_EQ(1, src.CopyTo(&dest));
    EXPECT_EQ(std::vector<int>{7}, CTagged::Destroyed());
    src.Clear();  // the destination holds its own copies
    VxEvtArgs ev1(1), ev2(2), ev3(3);
    EXPECT_EQ(101, dest.Fire(ev1));
    EXPECT_EQ(202, dest.Fire(ev2));
    EXPECT_EQ(803, dest.Fire(ev3));
}

TEST_F(VxEventTest, HolderRegAndFire) {
    LogCapture log;
    {
        VxEvent holder;
        EXPECT_EQ(1, holder.Fire());  // nothing held
        EXPECT_TRUE(holder.Reg(CTagged(1)));
        // A second Reg with an object is refused, keeps the first handler and writes the
        // IF_NOT(!m_pFunc) message.
        EXPECT_FALSE(holder.Reg(CTagged(2)));  // keeps the first
        VxEvent::Args args(5);
        EXPECT_EQ(105, holder.Fire(args));
        // Fire without arguments uses a default record of id 0, so tag 1 gives 100.
        EXPECT_EQ(100, holder.Fire());  // default record: id 0

        // A null pointer is refused and writes the IF_NOT(pEvtFunc) message.
        EXPECT_FALSE(holder.Reg((VxEvtFunc*)nullptr));
        // Unlike Reg with an object, Reg with a pointer replaces a handler already held.
        EXPECT_TRUE(holder.Reg(CTagged(3).Clone()));  // replaces and destroys the first
        EXPECT_EQ(std::vector<int>{1}, CTagged::Destroyed());
        EXPECT_EQ(300, holder.Fire());
    }
    // Leaving the scope destroys the held tag-3 handler.
    EXPECT_EQ((std::vector<int>{1, 3}), CTagged::Destroyed());
    std::vector<std::string> msgs = log.Messages();
    ASSERT_EQ(2u, msgs.size());
    // The source is named from the tree's root, whatever folder the build ran in.
    EXPECT_EQ(0u, msgs[0].find("*IF_NOT(!m_pFunc)* in framework/base/VxEvent.cpp, ")) << msgs[0];
    EXPECT_EQ(0u, msgs[1].find("*IF_NOT(pEvtFunc)* in framework/base/VxEvent.cpp, ")) << msgs[1];
}
