// The program's start-up.
#pragma once

// Runs the application on the calling thread, which becomes the UI thread. Returns 0 in every case.
int WinMain();

// Hands the skin archive linked into the program, with its password, to the toolkit and loads the
// layout index "xml\res.xml" from it. A missing or empty archive is passed over without a word.
void SetupSkinResources();
