// Starting the program again (after a display change): the request is recorded while the program runs,
// and the new process is started only at the very end of main(), after every object is gone, so it
// finds the single-instance lock released and the device closed.
#pragma once

namespace platform {

// Any thread.
void RequestRestart();
bool RestartRequested();

// The last call of main(). When a restart was requested, starts a new process of /proc/self/exe with no
// arguments, this process's environment, default signal handling and no descriptors beyond 0, 1 and 2;
// true when it started. False (and nothing started) without a request.
bool RestartIfRequested();

}  // namespace platform
