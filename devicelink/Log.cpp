/*
 * Turns printf-style calls from any thread into text on stdout and, for two of the three print
 * functions, in a file. The free functions pack their arguments into a va_list and hand it to the
 * single DiagnosticLog, which formats, cuts and writes under one mutex. Nothing is written until
 * Open has succeeded; Close brings back that silent state, and Open may follow again. The two code
 * page helpers at the end share no state with the log.
 */
#include "devicelink/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "platform/WideFormat.h"

namespace {

constexpr std::size_t kLineCapacity = 1024;  // a line keeps at most 1023 characters
constexpr int kFlushAfter = 10;              // the counter above which the file is flushed

class DiagnosticLog {
public:
    static DiagnosticLog& Get() {
        static DiagnosticLog log;  // program-wide, never destroyed before exit
        return log;
    }

    void Open(const std::string& path) {
        std::lock_guard lock(busy_);
        lineCounter_ = 0;
        if (file_) std::fclose(file_);
        file_ = nullptr;
        // Never through a link and never anything but a regular file: a link named like the log had
        // its target emptied, a FIFO blocked the start.
        if (platform::UniqueFd fd = platform::OpenRegularFileEmptied(path)) {
            // The file was emptied when it was opened, and fdopen does not truncate even with
            // "wb". Only a successful fdopen takes the descriptor over, so fd gives it up only
            // then.
            file_ = ::fdopen(fd.get(), "wb");
            if (file_) fd.release();
        }
        on_ = file_ != nullptr;
    }

    void Close() {
        std::lock_guard lock(busy_);
        on_ = false;
        if (file_) {
            std::fflush(file_);
            std::fclose(file_);
            file_ = nullptr;
        }
    }

    int WriteWide(const wchar_t* format, va_list args) {
        if (!on_) {
            ++lineCounter_;
            return 0;
        }
        std::lock_guard lock(busy_);
        // on_ was read without the lock, so Close may have run in between; file_, read under
        // busy_, decides.
        if (!file_) return 0;
        const std::wstring line = FormatWide(format, args);
        WriteLine(line);
        return static_cast<int>(line.size());
    }

    int WriteConsole(const wchar_t* format, va_list args) {
        if (!on_) return 0;
        std::lock_guard lock(busy_);
        if (!file_) return 0;
        const std::wstring line = FormatWide(format, args);
        WriteToConsole(line);
        return static_cast<int>(line.size());
    }

    int WriteNarrow(const char* format, va_list args) {
        if (!on_) {
            ++lineCounter_;
            return 0;
        }
        std::lock_guard lock(busy_);
        if (!file_) return 0;
        std::string line = FormatNarrow(format, args);
        // Cuts at a character boundary, so that a multi-byte character at the limit is not split
        // before the conversion to wide text.
        line.resize(platform::CodePageBoundary(line, kLineCapacity - 1));
        WriteLine(platform::CodePageToWide(line));
        // Counts the code page bytes left after the cut, not the wide characters written.
        return static_cast<int>(line.size());
    }

private:
    static std::wstring FormatWide(const wchar_t* format, va_list args) {
        return platform::FormatWide(format, args, kLineCapacity - 1);
    }

    std::string FormatNarrow(const char* format, va_list args) {
        // The first vsnprintf uses up args, so a second pass needs its own copy, made beforehand.
        va_list again;
        va_copy(again, args);
        const int n = std::vsnprintf(narrowLine_, kLineCapacity, format, args);
        std::string line;
        // vsnprintf returns the full length without the zero. 1023 characters still fit
        // narrowLine_; from 1024 on the text is formatted again into a string of the exact size. A
        // negative result, an encoding error, leaves the line empty.
        if (n >= static_cast<int>(kLineCapacity)) {
            line.resize(static_cast<std::size_t>(n));
            std::vsnprintf(line.data(), line.size() + 1, format, again);
        } else if (n > 0) {
            line.assign(narrowLine_, static_cast<std::size_t>(n));
        }
        va_end(again);
        return line;
    }

    // Under busy_. The text is written as it stands, never formatted again.
    void WriteLine(const std::wstring& line) {
        WriteToConsole(line);
        std::string bytes;
        platform::AppendUtf16Le(line, bytes);
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        // Tested before the increment: after Open the 12th line finds the counter at 11 and
        // flushes, then the 23rd and the 34th. Up to 11 lines can therefore wait in the stdio
        // buffer.
        if (lineCounter_ > kFlushAfter) {
            std::fflush(file_);
            lineCounter_ = 0;
        }
        ++lineCounter_;
    }

    static void WriteToConsole(const std::wstring& line) {
        const std::string console = platform::WideToUtf8(line);
        std::fwrite(console.data(), 1, console.size(), stdout);
        std::fflush(stdout);
    }

    std::mutex busy_;
    // Lets callers leave without the mutex while the log is off. It is atomic for that reason, as
    // is lineCounter_, which is counted up on the same path.
    std::atomic<bool> on_{false};
    std::atomic<int> lineCounter_{0};
    FILE* file_ = nullptr;
    char narrowLine_[kLineCapacity] = {};
};

}  // namespace

int InitConsoleWindow(const wchar_t* logPath) {
    DiagnosticLog::Get().Open(platform::WideToUtf8(logPath ? logPath : L""));
    return 0;
}

int LogPrintW(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = DiagnosticLog::Get().WriteWide(format, args);
    va_end(args);
    return n;
}

int ConsolePrintW(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = DiagnosticLog::Get().WriteConsole(format, args);
    va_end(args);
    return n;
}

int LogPrintA(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = DiagnosticLog::Get().WriteNarrow(format, args);
    va_end(args);
    return n;
}

int CloseLogFile() {
    DiagnosticLog::Get().Close();
    return 0;
}

void AnsiToWide(const char* text, wchar_t* dst, int capacity) {
    // The sign must be tested before the cast below, which would turn a negative capacity into a
    // huge size.
    if (!dst || capacity <= 0) return;
    platform::CodePageToWide(text ? text : "", dst, static_cast<std::size_t>(capacity));
}

void WideToAnsi(const wchar_t* text, char* dst, int capacity) {
    if (!dst || capacity <= 0) return;
    platform::WideToCodePage(text ? text : L"", dst, static_cast<std::size_t>(capacity));
}
