// Group 1 replies.
#include "devicelink/McuLink.h"

void McuLink::ParseDspReply(BYTE, const BYTE*) {}
