// The program-wide diagnostic log: off unless switched on at start; then every line goes to the
// console (stdout, as UTF-8) and to the log file (UTF-16LE, no byte-order mark), flushed every 11
// lines. One writer at a time; a line is cut at 1023 characters; its text is never used as a format
// again. Any thread may log.
#pragma once

// Switches the log on: opens (and empties) the log file at the UTF-8 form of logPath. Returns 0; when
// the file cannot be opened, or the path names a symbolic link or anything but a regular file, the log
// stays off.
int InitConsoleWindow(const wchar_t* logPath);

// Formats and writes one line; wide arguments are passed with %ls. Returns the characters written, or
// 0 while the log is off.
int LogPrintW(const wchar_t* format, ...);

// The same for narrow text in the ANSI code page; the file still gets UTF-16LE.
[[gnu::format(printf, 1, 2)]] int LogPrintA(const char* format, ...);

// Formats and writes one wide line to the console only, not to the log file; nothing while the log is
// off. Returns the characters written.
int ConsolePrintW(const wchar_t* format, ...);

// Flushes and closes the log file and switches the log off. Returns 0.
int CloseLogFile();

// Conversions with the ANSI code page into a caller's buffer: at most capacity - 1 units, cut on a
// character, then a zero.
void AnsiToWide(const char* text, wchar_t* dst, int capacity);
void WideToAnsi(const wchar_t* text, char* dst, int capacity);
