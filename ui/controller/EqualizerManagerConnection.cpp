#include "ui/controller/EqualizerManager.h"

// Opening the device, its read-back and the connect button's looks come with the connection work;
// until then the main window's quiet connect at start does nothing.
void EqualizerManager::Connect(bool /*reportFailure*/) {}
