/*
 * Routes a notification to the first matching handler in a class's maps, after an optional detour
 * to a registered virtual window. Registered pumps are held by plain pointer, so whoever registers
 * one must remove it before it dies.
 */
#include "toolkit/CNotifyPump.h"

#include "toolkit/CControlUI.h"

namespace toolkit {

bool CNotifyPump::AddVirtualWnd(std::wstring_view name, CNotifyPump* pump) {
    if (name.empty() || !pump) return false;
    return m_virtualWnds.emplace(std::wstring(name), pump).second;
}

bool CNotifyPump::RemoveVirtualWnd(std::wstring_view name) {
    const auto it = m_virtualWnds.find(name);
    if (it == m_virtualWnds.end()) return false;
    m_virtualWnds.erase(it);
    return true;
}

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
    // The window's own Notify may have deleted the sender before handing the notification on.
    if (msg.pSender && !msg.IsSenderAlive()) return false;
    if (!msg.sVirtualWnd.empty()) {
        const auto it = m_virtualWnds.find(msg.sVirtualWnd);
        // The target's own maps are searched directly, not its virtual windows, so a detour can't
        // be passed on or loop. An unregistered name falls through to this pump.
        if (it != m_virtualWnds.end()) return it->second->DispatchOwnMaps(msg);
    }
    return DispatchOwnMaps(msg);
}

bool CNotifyPump::DispatchOwnMaps(TNotifyUI& msg) {
    // Without a sender the name is empty, so entries that ask for a control don't match.
    const std::wstring_view sender = msg.pSender ? std::wstring_view(msg.pSender->GetName()) : std::wstring_view();
    for (const NotifyMap* map = GetNotifyMap(); map; map = map->base) {
        for (const NotifyMapEntry& entry : map->entries) {
            if (entry.type != msg.sType) continue;
            if (!entry.control.empty() && entry.control != sender) continue;
            entry.handler(*this, msg);
            return true;
        }
    }
    return false;
}

}  // namespace toolkit
