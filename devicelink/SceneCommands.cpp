// Group 2: scenes, and their reply decoder.
#include "devicelink/McuLink.h"

void McuLink::ParseSceneReply(BYTE, const BYTE*) {}
