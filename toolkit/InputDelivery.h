// The toolkit's input events (toolkit/InputEvent.h) as the window messages of toolkit/WindowBackend.h,
// sent to a window: what every backend does with the input it sees. One per backend, for the UI
// thread: it keeps which mouse buttons are held, for the MK_ bits of moves and releases.
#pragma once

#include "platform/WinTypes.h"
#include "toolkit/InputEvent.h"

namespace toolkit {

// The MK_SHIFT, MK_CONTROL and MK_ALT bits of the kMod bits.
WPARAM ModifierBits(std::uint32_t modifiers);

class InputDelivery {
public:
    struct Target {
        HWND hwnd;
        bool doubleClicks = false;  // the second press of a double click comes as WM_LBUTTONDBLCLK
        bool holdsCapture = false;  // then the pointer leaving the window is no news
    };

    // Sends the messages for one event, its points already in the window's pixels. The window's
    // handlers may destroy it meanwhile; later messages for it then go nowhere.
    void Deliver(const Target& target, const InputEvent& in);
    WPARAM HeldButtons() const { return held_; }

private:
    WPARAM held_ = 0;
};

}  // namespace toolkit
