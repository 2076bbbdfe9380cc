/*
 * Keeps one backend pointer in a function-local static next to the headless fallback it starts on,
 * so asking for a backend works before one is set.
 */
#include "toolkit/WindowBackend.h"

#include "toolkit/HeadlessBackend.h"

namespace toolkit {
namespace {

struct BackendSlot {
    HeadlessBackend fallback;
    WindowBackend* current = &fallback;
};

BackendSlot& Slot() {
    static BackendSlot slot;
    return slot;
}

}  // namespace

void SetWindowBackend(WindowBackend* backend) { Slot().current = backend ? backend : &Slot().fallback; }

WindowBackend& GetWindowBackend() { return *Slot().current; }

}  // namespace toolkit
