#include "ui/mirsel.h"

// The command line is not used.
int main() { return WinMain(); }
