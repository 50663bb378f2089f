// The log writer: file and line formats, the 1,023-character cut, the repeat ring,
// the day split, the check macros and concurrent writers.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"

using rztest::LogCapture;
using rztest::LocalTime;

TEST(VxLog, WritesDailyFileWithTimeStampedLine) {
    LogCapture log;
    WriteLog("count %d of %s", 3, "items");
    // The captured clock reads 2014-3-7 9:5:3; the file is named year_month_day, and each line
    // ends with " -- " and the time, all without zero padding.
    EXPECT_EQ("count 3 of items -- 2014-3-7 9:5:3\n", rztest::TempDir::read(log.Dir() / "2014_3_7.log"));
}

TEST(VxLog, NullFormatAndNullPathAreIgnored) {
    LogCapture log;
    // A null format writes nothing.
    WriteLog(nullptr);
    SetLogPath(nullptr);  // the directory stays
    WriteLog("kept");
    EXPECT_EQ(std::vector<std::string>{"kept"}, log.Messages());
}

TEST(VxLog, CutsMessagesAt1023Characters) {
    LogCapture log;
    // 1023 characters fill the limit, so both tails are cut off; the two messages then match, and
    // the second is dropped as a repeat.
    std::string head(1023, 'x');
    WriteLog("%s%s", head.c_str(), "tail-one");
    WriteLog("%s%s", head.c_str(), "tail-two");  // equal after the cut: a repeat
    EXPECT_EQ(std::vector<std::string>{head}, log.Messages());
}

// The ring holds the last five taken messages, and a message equal to any of them is dropped. "a"
// after four others is still held, while after five others it has been pushed out. The empty cases
// behave as if the ring starts with five empty entries: an empty message is dropped until five
// real messages have pushed them all out.
TEST(VxLog, RepeatRingRules) {
    struct Case {
        const char* name;
        std::vector<std::string> in;
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"repeat at once", {"a", "a"}, {"a"}},
        {"repeat after four others", {"a", "b", "c", "d", "e", "a"}, {"a", "b", "c", "d", "e"}},
        {"evicted by the sixth", {"a", "b", "c", "d", "e", "f", "a"}, {"a", "b", "c", "d", "e", "f", "a"}},
        {"empty dropped at start", {"", "a"}, {"a"}},
        {"empty dropped after four", {"a", "b", "c", "d", ""}, {"a", "b", "c", "d"}},
        {"empty taken after five", {"a", "b", "c", "d", "e", ""}, {"a", "b", "c", "d", "e", ""}},
        {"case-sensitive", {"a", "A"}, {"a", "A"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        for (const auto& msg : c.in) WriteLog("%s", msg.c_str());
        EXPECT_EQ(c.written, log.Messages()) << c.name;
    }
}

TEST(VxLog, MessagesBeforeTheDirectoryIsKnownAreDroppedButEnterTheRing) {
    LogCapture log;
    // An empty path leaves no directory known: "early" is not written but enters the ring, so the
    // identical message after the path is restored is treated as a repeat.
    SetLogPath("");
    WriteLog("early");
    SetLogPath(log.Dir().path().c_str());
    WriteLog("early");  // a repeat of a message that was never written
    WriteLog("later");
    EXPECT_EQ(std::vector<std::string>{"later"}, log.Messages());
}

// The observer sees what the log takes (not the ring's repeats) and the file each
// message went to, or none while no directory is known.
TEST(VxLog, ObserverSeesEachTakenMessageAndItsFile) {
    // Static because a lambda converts to a plain function pointer only if it captures nothing, so
    // the lambda reaches the vector without capturing it.
    static std::vector<std::pair<std::string, std::string>> s_seen;
    s_seen.clear();
    LogCapture log;
    SetLogObserver([](const char* msg, const char* file) { s_seen.emplace_back(msg, file ? file : "(none)"); });
    WriteLog("one");
    // A repeat that the ring drops is not reported to the observer.
    WriteLog("one");
    SetLogPath("");
    WriteLog("unwritten");
    SetLogObserver(nullptr);
    // After the observer is cleared, nothing more is reported.
    WriteLog("after");
    const std::string strFile = log.Dir() / "2014_3_7.log";
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{{"one", strFile}, {"unwritten", "(none)"}}), s_seen);
}

// A directory given with or without its trailing separator names the same file, with
// one separator.
TEST(VxLog, FileNameHasOneSeparatorAfterTheDirectory) {
    static std::string s_strFile;
    LogCapture log;
    SetLogObserver([](const char*, const char* file) { s_strFile = file ? file : "(none)"; });
    const std::string strExpected = log.Dir() / "2014_3_7.log";
    // The bare path and the path with a trailing "/" must give the same file name.
    for (const std::string& strDir : {log.Dir().path(), log.Dir().path() + "/"}) {
        SetLogPath(strDir.c_str());
        WriteLog("message in %s", strDir.c_str());
        EXPECT_EQ(strExpected, s_strFile) << strDir;
    }
    SetLogObserver(nullptr);
}

TEST(VxLog, DirectoryTooLongForTheFileNameWritesNothing) {
    LogCapture log;
    // A 600-character folder name makes the full file name too long, so the message is dropped;
    // setting a short path again lets writing resume.
    std::string deep = log.Dir().path() + "/" + std::string(600, 'd');
    SetLogPath(deep.c_str());
    WriteLog("lost");
    SetLogPath(log.Dir().path().c_str());
    WriteLog("kept");
    EXPECT_EQ(std::vector<std::string>{"kept"}, log.Messages());
}

TEST(VxLog, LocalMidnightStartsANewFile) {
    LogCapture log;
    // The date comes from local time, so 23:59:59 and 0:0:0 of the next day go to two different
    // files.
    LogCapture::SetNow(LocalTime(2014, 12, 31, 23, 59, 59));
    WriteLog("old year");
    LogCapture::SetNow(LocalTime(2015, 1, 1, 0, 0, 0));
    WriteLog("new year");
    EXPECT_EQ("old year -- 2014-12-31 23:59:59\n", rztest::TempDir::read(log.Dir() / "2014_12_31.log"));
    EXPECT_EQ("new year -- 2015-1-1 0:0:0\n", rztest::TempDir::read(log.Dir() / "2015_1_1.log"));
}

TEST(VxLog, CheckMacrosWriteTheirTextsAndGoOn) {
    LogCapture log;
    int reached = 0;
    int flag = 0;
    // A false ASSERT writes its message, with the line number before the file name, and the code
    // carries on.
    ASSERT(flag == 1);
    const int assertLine = __LINE__ - 1;
    ++reached;
    IF_NOT(flag == 2)++ reached;
    const int ifNotLine = __LINE__ - 1;
    IF_SUC(flag == 3)++ reached;
    const int ifSucLine = __LINE__ - 1;
    // reached ends at 3 because the increments after ASSERT, IF_NOT and IF_SUC all run, while the
    // statement under the passing IF_NOT is skipped.
    IF_NOT(flag == 0) reached = -100;  // true: nothing written, statement skipped
    ASSERT(flag == 0);
    // Neither DbgPrtCon nor DbgPrtOut puts anything into the log, as the message list shows.
    DbgPrtCon("console %d", 1);
    DbgPrtOut("trace %d", 2);
    EXPECT_EQ(3, reached);
    const std::string file = __FILE__;
    EXPECT_EQ((std::vector<std::string>{
                  "*ASSERT(flag == 1) in " + std::to_string(assertLine) + " line of " + file + "*",
                  "*IF_NOT(flag == 2)* in " + file + ", " + std::to_string(ifNotLine),
                  "*IF_SUC(flag == 3)\xA1\xEF failed in " + file + ", " + std::to_string(ifSucLine),
              }),
              log.Messages());
}

TEST(VxLog, ConcurrentWritersProduceWholeLines) {
    LogCapture log;
    const int kThreads = 4, kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                WriteLog("thread %d message %03d %s", t, i, std::string(200, 'a' + t).c_str());
        });
    }
    for (auto& th : threads) th.join();
    std::vector<std::string> lines = log.Lines();
    ASSERT_EQ((size_t)(kThreads * kEach), lines.size());
    for (const auto& line : lines) {
        int t = -1, i = -1;
        // Parses the thread and index, then rebuilds the exact expected line; text interleaved
        // from another thread would fail this match.
        ASSERT_EQ(2, sscanf(line.c_str(), "thread %d message %d ", &t, &i)) << line;
        std::string expect = "thread " + std::to_string(t) + " message ";
        char num[8];
        snprintf(num, sizeof(num), "%03d ", i);
        expect += num + std::string(200, 'a' + t) + " -- 2014-3-7 9:5:3";
        EXPECT_EQ(expect, line);
    }
}
