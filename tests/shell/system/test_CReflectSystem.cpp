// The reflect system: answers with and without handlers, replacement, the copy that
// carries registrations over a reload, and the memory refresh the utility service
// asks for through id 10.
#include <gtest/gtest.h>

#include <vector>

#include "CVxEvtSet.h"
#include "CVxUtil.h"
#include "FrameworkTestEnv.h"
#include "LogCapture.h"
#include "system/CReflectSystem.h"

namespace {

// Answers a fixed value and remembers the records' texts.
class Answer : public VxEvtFuncImpl<Answer> {
public:
    Answer(int nAnswer, std::vector<std::string>* pSeen) : m_nAnswer(nAnswer), m_pSeen(pSeen) {}
    int Invoke(VxEvtArgs& args) override {
        if (m_pSeen) m_pSeen->push_back(static_cast<VxReflectEvtArgs&>(args).strArg);
        return m_nAnswer;
    }

private:
    int m_nAnswer;
    std::vector<std::string>* m_pSeen;
};

// The platform's memory handler: stores figures in the utility service.
int StoreMemory(VxEvtArgs&) {
    CVxUtil::MEM_INFO info = {111, 222, 333, 2, 12.5f};
    SINGLETON(CVxUtil).SetMemInfo(info);
    return 1;
}

class CReflectSystemTest : public testing::Test {
protected:
    void SetUp() override {
        rztest::EnsureFramework();
        ASSERT_TRUE(CVxUtil::CreateSingleton());
        ASSERT_TRUE(CReflectSystem::CreateSingleton());
    }
    void TearDown() override {
        CReflectSystem::ReleaseSingleton();
        CVxUtil::ReleaseSingleton();
    }
    int Fire(int nId, const char* pszText = "") {
        VxReflectEvtArgs args(nId, 0, 0, pszText);
        return SINGLETON(CReflectSystem).FireEvent(args);
    }
};

TEST_F(CReflectSystemTest, AnswersComeFromTheRegisteredHandler) {
    rztest::LogCapture log;
    EXPECT_EQ(0, Fire(REFLECT_EVENT_OPEN_URL));  // no set yet
    std::vector<std::string> seen;
    SINGLETON(CReflectSystem).RegisterEvent(REFLECT_EVENT_OPEN_URL, Answer(5, &seen));
    EXPECT_EQ(5, Fire(REFLECT_EVENT_OPEN_URL, "http://example.invalid/"));
    EXPECT_EQ(0, Fire(REFLECT_EVENT_SEND_PLAYER_INFO));
    SINGLETON(CReflectSystem).RegisterEvent(REFLECT_EVENT_OPEN_URL, Answer(2, nullptr));
    EXPECT_EQ(2, Fire(REFLECT_EVENT_OPEN_URL));
    EXPECT_EQ((std::vector<std::string>{"http://example.invalid/"}), seen);
    VxEvtArgs plain;
    EXPECT_EQ(1, SINGLETON(CReflectSystem).OnProcEditFoucs(plain));
    EXPECT_EQ(1, SINGLETON(CReflectSystem).OnProcEditChgPos(plain));
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(CReflectSystemTest, RegistrationsSurviveARebuildThroughATemporarySet) {
    CVxEvtSet kept;
    EXPECT_EQ(0, SINGLETON(CReflectSystem).CopyTo(kept));  // nothing to copy yet
    SINGLETON(CReflectSystem).RegisterEvent(REFLECT_EVENT_OPEN_URL, Answer(8, nullptr));
    SINGLETON(CReflectSystem).RegisterEvent(REFLECT_EVENT_EXIT, Answer(4, nullptr));
    EXPECT_EQ(1, SINGLETON(CReflectSystem).CopyTo(kept));
    CReflectSystem::ReleaseSingleton();
    ASSERT_TRUE(CReflectSystem::CreateSingleton());
    EXPECT_EQ(0, Fire(REFLECT_EVENT_OPEN_URL));
    SINGLETON(CReflectSystem).CopyFrom(kept);
    EXPECT_EQ(8, Fire(REFLECT_EVENT_OPEN_URL));
    EXPECT_EQ(4, Fire(REFLECT_EVENT_EXIT));
}

TEST_F(CReflectSystemTest, UtilityMemoryRefreshGoesThroughId10) {
    EXPECT_EQ(0u, SINGLETON(CVxUtil).GetCurrentMem().uMemUsed);  // no handler: nothing stored
    SINGLETON(CReflectSystem).RegisterEvent(REFLECT_EVENT_UPDATE_MEMORY, VxEvtGlobalFuncObj(&StoreMemory));
    const CVxUtil::MEM_INFO& info = SINGLETON(CVxUtil).GetCurrentMem();
    EXPECT_EQ(111u, info.uMemUsed);
    EXPECT_EQ(333u, info.uMemAvailble);
    EXPECT_FLOAT_EQ(12.5f, info.fCpuUsage);

    // Released before the utility service (as a release does): the refresh finds no
    // callback into the freed object and keeps the last figures.
    CReflectSystem::ReleaseSingleton();
    EXPECT_EQ(111u, SINGLETON(CVxUtil).GetCurrentMem().uMemUsed);
    SINGLETON(CVxUtil).PrintCurrentMem();
}

}  // namespace
