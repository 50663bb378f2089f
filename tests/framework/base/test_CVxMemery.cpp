// The tracked allocator: size check, block record, leak report and the test budget.
#include <gtest/gtest.h>

#include <inttypes.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "base/CVxMemery.h"

using rztest::LogCapture;

namespace {

std::string LeakLine(void* p, int size, int line, const char* file) {
    char buf[512];
    snprintf(buf, sizeof(buf), "Memery Leak: Normal block at 0x%llx, %d bytes at line:%d in file %s.",
             (unsigned long long)(uintptr_t)p, size, line, file);
    return buf;
}

}  // namespace

// Checks the size limit: 10000000 bytes is taken without any message, while one byte more writes a
// single ASSERT message but still returns a usable block; Free(nullptr) writes nothing.
TEST(CVxMemery, FreeNullAndLargeBlockAssertion) {
    LogCapture log;
    CVxMemery mem("unit");
    mem.Free(nullptr);
    void* atLimit = mem.Alloc(10000000u, "f.cpp", 1);
    EXPECT_TRUE(log.Messages().empty());
    void* over = mem.Alloc(10000001u, "f.cpp", 2);
    EXPECT_NE(nullptr, over);  // still served
    std::vector<std::string> msgs = log.Messages();
    ASSERT_EQ(1u, msgs.size());
    // A find result of 0 means the message starts with this prefix; the rest names a source
    // location, which is not compared.
    EXPECT_EQ(0u, msgs[0].find("*ASSERT(false) in ")) << msgs[0];
    mem.Free(atLimit);
    mem.Free(over);
}

TEST(CVxMemery, LeakReportListsLiveTrackedBlocksInAddressOrder) {
    LogCapture log;
    CVxMemery mem("EnvMac");
    void* before = mem.Alloc(8, "early.cpp", 5);  // allocated before tracking: never listed
    mem.CheckLeaks();                             // tracking off: nothing
    mem.EnableTrack(true);
    mem.CheckLeaks();                             // nothing recorded: not even the frame
    EXPECT_TRUE(log.Messages().empty());

    void* a = mem.Alloc(16, "a.cpp", 10);
    // A null file name must be accepted; b is freed before the check, so its record never shows in
    // the report.
    void* b = mem.Alloc(32, nullptr, 20);
    void* c = mem.Alloc(48, "c.cpp", 30);
    mem.Free(b);
    // Freeing a block that was never recorded must leave the records of a and c as they are.
    mem.Free(before);
    mem.CheckLeaks();

    std::vector<std::pair<void*, std::string> > live = {{a, LeakLine(a, 16, 10, "a.cpp")},
                                                        {c, LeakLine(c, 48, 30, "c.cpp")}};
    // Sorting the pairs by pointer gives the expected order, because the report lists blocks by
    // address and not in allocation order.
    std::sort(live.begin(), live.end());
    // The frame lines carry the module name given to the constructor, and there is one leak line
    // for each block still live.
    EXPECT_EQ((std::vector<std::string>{"-----------------Begin Module[EnvMac] Memery Check----------------",
                                        live[0].second, live[1].second,
                                        "-----------------End Module[EnvMac] Memery Check----------------"}),
              log.Messages());
    mem.Free(a);
    mem.Free(c);
}

// Three messages are the Begin frame, the one leak line and the End frame, so index 1 is the leak
// line.
TEST(CVxMemery, LeakAddressesKeepAllSixtyFourBits) {
    LogCapture log;
    CVxMemery mem("wide");
    mem.EnableTrack(true);
    void* p = mem.Alloc(4, "w.cpp", 1);
    mem.CheckLeaks();
    std::vector<std::string> msgs = log.Messages();
    ASSERT_EQ(3u, msgs.size());
    char hex[32];
    // The trailing comma pins the end of the number, so the logged address must equal p's whole
    // value and not merely start with it.
    snprintf(hex, sizeof(hex), "0x%llx,", (unsigned long long)(uintptr_t)p);
    EXPECT_NE(std::string::npos, msgs[1].find(hex)) << msgs[1];
    mem.Free(p);
}

TEST(CVxMemery, BlockFreedAfterTrackingOffIsNotFreedAgain) {
    LogCapture log;
    void* kept = nullptr;
    {
        CVxMemery mem("switch");
        mem.EnableTrack(true);
        void* p = mem.Alloc(24, "s.cpp", 1);
        kept = mem.Alloc(24, "s.cpp", 2);  // still live: the destructor returns it
        mem.EnableTrack(false);
        mem.Free(p);  // leaves the record, so the destructor does not free it again
        mem.EnableTrack(true);
        // With tracking back on, only kept is listed, because the untracked Free of p also removed
        // p's record.
        mem.CheckLeaks();
        std::vector<std::string> msgs = log.Messages();
        ASSERT_EQ(3u, msgs.size());
        EXPECT_EQ(LeakLine(kept, 24, 2, "s.cpp"), msgs[1]);
    }  // AddressSanitizer reports a double free here if the record kept p
}

// With a budget of 100 bytes, a takes 60 and leaves 40; b asks for 60, which is more than is left,
// and gets nullptr; c's 40 fits exactly. A budget of -1 lifts the limit, so d's 1000 bytes are
// served.
TEST(CVxMemery, BudgetMakesAllocationsFail) {
    CVxMemery mem("budget");
    CVxMemery::SetAllocBudget(100);
    void* a = mem.Alloc(60, "b.cpp", 1);
    void* b = mem.Alloc(60, "b.cpp", 2);
    void* c = mem.Alloc(40, "b.cpp", 3);
    // The budget is set through a static call, so it is reset at once to keep the limit from
    // reaching later allocations and tests.
    CVxMemery::SetAllocBudget(-1);
    void* d = mem.Alloc(1000, "b.cpp", 4);
    EXPECT_NE(nullptr, a);
    EXPECT_EQ(nullptr, b);
    EXPECT_NE(nullptr, c);
    EXPECT_NE(nullptr, d);
    // b is left out because it is null.
    for (void* p : {a, c, d}) mem.Free(p);
}

TEST(IVxMemery, InstanceAndHelpers) {
    rztest::EnsureFramework();
    ASSERT_NE(nullptr, IVxMemery::PeekInstance());
    struct Pair {
        Pair(int x, int y) : a(x), b(y) {}
        int a, b;
    };
    // VX_NEW passes 3 and 4 on to the constructor, so the two fields sum to 7.
    Pair* p = VX_NEW(Pair, 3, 4);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(7, p->a + p->b);
    VX_DELETE(p);
    // VX_DELETE of a null pointer must be accepted and do nothing.
    VX_DELETE((Pair*)nullptr);
    void* raw = VX_ALLOC(10);
    EXPECT_NE(nullptr, raw);
    VX_FREE(raw);
}
