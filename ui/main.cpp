#include "platform/Restart.h"
#include "ui/mirsel.h"

// The command line is not used. A restart asked for during the run (a display change) starts the new
// process only now, when the run has released the single-instance lock and closed the device.
int main() {
    const int code = WinMain();
    platform::RestartIfRequested();
    return code;
}
