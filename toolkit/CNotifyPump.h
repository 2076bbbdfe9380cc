// Notification maps and virtual windows.
//
// A map is an ordered list of {notification type, control name or empty for any, handler}, with a
// link to the map of the base class. Dispatch runs the first entry that matches, in the class's own
// map first and then up the base maps, and stops there. A notification from a control that carries a
// virtual-window name registered with the pump goes to that object's maps instead.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "toolkit/UIDefs.h"

namespace toolkit {

class CNotifyPump;

using NotifyHandler = void (*)(CNotifyPump& pump, TNotifyUI& msg);

struct NotifyMapEntry {
    std::wstring_view type;
    std::wstring_view control;  // empty: any control
    NotifyHandler handler;
};

struct NotifyMap {
    const NotifyMap* base = nullptr;
    std::span<const NotifyMapEntry> entries;
};

// The handler of a map entry: calls Fn on the pump seen as T.
template <class T, void (T::*Fn)(TNotifyUI&)>
void NotifyThunk(CNotifyPump& pump, TNotifyUI& msg) {
    (static_cast<T&>(pump).*Fn)(msg);
}

class CNotifyPump {
public:
    virtual ~CNotifyPump() = default;

    // Registers pump under name; false when the name is taken or empty.
    bool AddVirtualWnd(std::wstring_view name, CNotifyPump* pump);
    bool RemoveVirtualWnd(std::wstring_view name);

    // Dispatches through the maps; true when an entry ran. Nothing runs when the sender is already
    // gone. The handler may delete this pump or the sender: nothing touches either after it.
    bool NotifyPump(TNotifyUI& msg);

    // This class's map, linked to its base's; none by default.
    virtual const NotifyMap* GetNotifyMap() const { return nullptr; }

private:
    bool DispatchOwnMaps(TNotifyUI& msg);

    std::map<std::wstring, CNotifyPump*, std::less<>> m_virtualWnds;
};

}  // namespace toolkit
