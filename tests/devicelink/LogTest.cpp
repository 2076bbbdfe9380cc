/*
 * Drives the process-wide diagnostic log through its free functions and checks the bytes in the
 * file, the text on stdout and the counts the print calls return. InitConsoleWindow switches the
 * log on for a path, the print calls write while it is on, and CloseLogFile switches it off.
 * Because that state is global, a test that opens the log must close it before the next one
 * starts. The last test covers the two code-page conversions on their own.
 */
#include "devicelink/Log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/TextCodec.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;

std::string Utf16Le(const std::wstring& text) {
    std::string bytes;
    platform::AppendUtf16Le(text, bytes);
    return bytes;
}

class Log : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = dir_.file("save.log");
        InitConsoleWindow(platform::Utf8ToWide(path_).c_str());
    }
    void TearDown() override { CloseLogFile(); }

    // Closes the log before reading, because buffered lines may not be in the file yet. Nothing
    // can be logged after this, so a test calls it once, at its end.
    std::string Contents() {
        CloseLogFile();
        return ReadBytes(path_);
    }

    TempDir dir_;
    std::string path_;
};

TEST_F(Log, LinesAreUtf16LeWithoutBomOrCarriageReturn) {
    // The result counts characters, not bytes: 15 with the newline, which make 30 bytes in the
    // file.
    EXPECT_EQ(LogPrintW(L"PC_Connect = %d\n", 1), 15);
    // The length is passed because the text holds zero bytes. The literal is split before the 1,
    // since \0 followed directly by 1 would be read as the octal escape \01.
    EXPECT_EQ(Contents(), std::string("P\0C\0_\0C\0o\0n\0n\0e\0c\0t\0 \0=\0 \0"
                                      "1\0\n\0",
                                      30));
}

struct LineCase {
    const char* name;
    std::function<int()> write;
    std::wstring expected;
};

TEST_F(Log, EachLineIsFormattedOnceAndCut) {
    const std::wstring longWide(2000, L'w');
    const std::string longNarrow(2000, 'n');
    // 1022 ASCII bytes and then a two-byte character: the character does not fit in 1023 bytes.
    const std::string narrowEdge = std::string(1022, 'a') + "\xD6\xD0";
    // The percent cases would come out changed if a finished line were used as a format again. The
    // cut lines have no newline, so the next case's text follows them directly in the file.
    const std::vector<LineCase> cases = {
        {"percent in a wide argument", [] { return LogPrintW(L"%ls\n", L"100% %d %s"); }, L"100% %d %s\n"},
        {"percent in a narrow argument", [] { return LogPrintA("%s\n", "50% %x"); }, L"50% %x\n"},
        {"wide line cut to 1023", [&] { return LogPrintW(L"%ls", longWide.c_str()); }, std::wstring(1023, L'w')},
        {"narrow line cut to 1023", [&] { return LogPrintA("%s", longNarrow.c_str()); }, std::wstring(1023, L'n')},
        {"narrow cut on a character", [&] { return LogPrintA("%s", narrowEdge.c_str()); }, std::wstring(1022, L'a')},
        {"narrow code-page text stored as UTF-16LE", [] { return LogPrintA("\xD6\xD0\xCE\xC4 %d\n", 7); },
         L"\u4E2D\u6587 7\n"},
        {"wide text with a narrow argument", [] { return LogPrintW(L"%ls=%s\n", L"\u97F3", "ok"); }, L"\u97F3=ok\n"},
    };
    // Collected over all cases and compared once, because Contents closes the log.
    std::string expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = c.write();
        EXPECT_GT(n, 0);
        expected += Utf16Le(c.expected);
    }
    EXPECT_EQ(Contents(), expected);
}

TEST_F(Log, FirstFlushFollowsTheTwelfthLine) {
    for (int i = 0; i < 11; ++i) LogPrintW(L"line %d\n", i);
    struct stat st {};
    // stat looks at the file while the log stays open, so it sees what has been flushed; the first
    // eleven lines, 156 bytes, must still be in memory.
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    LogPrintW(L"line 11\n");
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 0);
}

TEST_F(Log, ConcurrentWritersProduceWholeLines) {
    constexpr int kLines = 300;
    // Eight tags and a newline are 9 UTF-16 units, 18 bytes. The threads may alternate in any
    // order, but an 18-byte block mixing a and b would mean that one line broke into another.
    auto writer = [](wchar_t tag) {
        for (int i = 0; i < kLines; ++i)
            LogPrintW(L"%lc%lc%lc%lc%lc%lc%lc%lc\n", tag, tag, tag, tag, tag, tag, tag, tag);
    };
    std::thread a(writer, L'a'), b(writer, L'b');
    a.join();
    b.join();
    const std::string bytes = Contents();
    ASSERT_EQ(bytes.size() % 18, 0u);
    for (std::size_t line = 0; line < bytes.size() / 18; ++line) {
        const std::string one = bytes.substr(line * 18, 18);
        ASSERT_TRUE(one == Utf16Le(L"aaaaaaaa\n") || one == Utf16Le(L"bbbbbbbb\n")) << "line " << line;
    }
    EXPECT_EQ(bytes.size(), 2u * kLines * 18);
}

// stdout gets each line as UTF-8 (the console's code page 936 is not used here).
TEST_F(Log, ConsoleGetsTheSameLinesAsUtf8) {
    testing::internal::CaptureStdout();
    LogPrintW(L"%ls %d\n", L"\u4E2D\u6587", 1);
    LogPrintA("\xD6\xD0 %s\n", "a");
    // Goes to stdout alone, so the file comparison below lacks this line.
    ConsolePrintW(L"console only\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xE4\xB8\xAD\xE6\x96\x87 1\n\xE4\xB8\xAD a\nconsole only\n");
    EXPECT_EQ(Contents(), Utf16Le(L"\u4E2D\u6587 1\n\u4E2D a\n"));
}

// Closing waits for the writer in progress: the file ends on a whole line and later lines go nowhere.
TEST_F(Log, CloseWhileAnotherThreadWrites) {
    // Set after the first print has returned, so at least one line is logged before the close and
    // the file cannot be empty.
    std::atomic<bool> started{false};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) {
            LogPrintW(L"abcdefgh\n");
            started = true;
        }
    });
    while (!started) std::this_thread::yield();
    CloseLogFile();
    writer.join();
    EXPECT_EQ(LogPrintW(L"after close\n"), 0);
    const std::string bytes = ReadBytes(path_);
    ASSERT_GT(bytes.size(), 0u);
    ASSERT_EQ(bytes.size() % 18, 0u);
    for (std::size_t line = 0; line < bytes.size() / 18; ++line)
        ASSERT_EQ(bytes.substr(line * 18, 18), Utf16Le(L"abcdefgh\n")) << "line " << line;
}

// There is no fixture here: the test counts on earlier tests having closed the log.
TEST(LogOff, WritesNothingWhileOff) {
    TempDir dir;
    testing::internal::CaptureStdout();
    EXPECT_EQ(LogPrintW(L"nothing %d\n", 1), 0);
    EXPECT_EQ(LogPrintA("nothing\n"), 0);
    EXPECT_EQ(ConsolePrintW(L"nothing\n"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(LogOff, AnUnwritableLogFileLeavesTheLogOff) {
    TempDir dir;
    // The parent directories do not exist, so the open fails. Console output then stays off along
    // with the file, as the empty capture shows.
    EXPECT_EQ(InitConsoleWindow(platform::Utf8ToWide(dir.file("no/such/save.log")).c_str()), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(LogPrintW(L"nothing\n"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// Whatever already stands at the log's path: a regular file is emptied and written; a link is not
// followed (its target keeps its bytes) and a FIFO neither blocks the start nor takes the log.
TEST(LogFile, OnlyARegularFileOfThatNameIsOpened) {
    struct Case {
        const char* name;
        // Puts something at the path before the log opens it. A failed ASSERT inside leaves just
        // the lambda, and the case goes on.
        std::function<void(const TempDir&, const std::string& path)> plant;
        bool on;
    };
    const Case cases[] = {
        {"nothing yet", [](const TempDir&, const std::string&) {}, true},
        {"an earlier log", [](const TempDir&, const std::string& path) { testing_support::WriteBytes(path, "old"); },
         true},
        {"a link to another file",
         [](const TempDir& dir, const std::string& path) {
             testing_support::WriteBytes(dir.file("precious"), "keep me");
             ASSERT_EQ(symlink(dir.file("precious").c_str(), path.c_str()), 0);
         },
         false},
        {"a dangling link",
         [](const TempDir& dir, const std::string& path) {
             ASSERT_EQ(symlink(dir.file("created_through_link").c_str(), path.c_str()), 0);
         },
         false},
        {"a FIFO without a reader",
         [](const TempDir&, const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, false},
        {"a directory",
         [](const TempDir&, const std::string& path) { ASSERT_TRUE(std::filesystem::create_directory(path)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.file("save.log");
        c.plant(dir, path);
        InitConsoleWindow(platform::Utf8ToWide(path).c_str());
        testing::internal::CaptureStdout();
        const int written = LogPrintW(L"line\n");
        testing::internal::GetCapturedStdout();
        CloseLogFile();
        EXPECT_EQ(written, c.on ? 5 : 0);
        if (c.on) {
            EXPECT_EQ(ReadBytes(path), Utf16Le(L"line\n"));
        }
        if (std::filesystem::exists(dir.file("precious"))) {
            EXPECT_EQ(ReadBytes(dir.file("precious")), "keep me");
        }
        // Creating a file through the dangling link would have made its target.
        EXPECT_FALSE(std::filesystem::exists(dir.file("created_through_link")));
    }
}

// A FIFO that has a reader opens at once, and is refused all the same: the log is a file.
TEST(LogFile, AFifoWithAReaderIsRefused) {
    TempDir dir;
    const std::string path = dir.file("save.log");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer.
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    InitConsoleWindow(platform::Utf8ToWide(path).c_str());
    testing::internal::CaptureStdout();
    EXPECT_EQ(LogPrintW(L"line\n"), 0);
    testing::internal::GetCapturedStdout();
    CloseLogFile();
    char byte;
    EXPECT_LE(read(reader, &byte, 1), 0);
    close(reader);
}

TEST(AnsiConversions, CutIntoTheCallersBuffer) {
    char narrow[4];
    // Two characters need four bytes plus the terminator, so the second one is left out whole
    // instead of being cut in half.
    WideToAnsi(L"\u4E2D\u6587", narrow, 4);
    EXPECT_STREQ(narrow, "\xD6\xD0");
    wchar_t wide[3];
    // Two of the four characters fit beside the terminator. The literal is split because \xC4ab
    // would be read as one hex escape.
    AnsiToWide(
        "\xD6\xD0\xCE\xC4"
        "ab",
        wide, 3);
    EXPECT_EQ(std::wstring(wide), L"\u4E2D\u6587");
}

}  // namespace
