// The program's start-up.
#pragma once

// Runs the application on the calling thread, which becomes the UI thread. Returns 0 in every case.
int WinMain();
