// Group 7: karaoke effect values, and their reply decoder.
#include "devicelink/McuLink.h"

void McuLink::ParseKtvReply(BYTE, const BYTE*) {}
