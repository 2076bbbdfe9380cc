// Link into a test executable that draws text or opens SDL windows.
//
// Leaks: fontconfig keeps its font sets and SDL's D-Bus connection its buffers for the life of the
// process, in places the checker does not scan. Races: pango loads fontconfig on a thread of its own,
// and GLib's locks are futexes the thread sanitizer cannot see. Only those libraries are excused; a
// leak or race in our own code still shows.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

extern "C" const char* __tsan_default_suppressions() {
    return "race:libfontconfig.so\nrace:libglib-2.0.so\nrace:libpango-1.0.so\nrace:libpangoft2-1.0.so\n";
}
