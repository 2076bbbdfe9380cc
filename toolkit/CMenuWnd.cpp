/*
 * Runs a popup menu and its chain of sub-menus, from creation to the posted click. Init or
 * OpenSubMenu stores the layout, owner and anchor before Create, because OnLayoutLoaded reads them
 * to take the look and copy a group's rows; Show then measures, places and reveals the window.
 * Each menu owns its sub-menu and points back to its parent, and check marks and the closing of
 * the chain follow those parent links. Clicks go to the first opener's window, however deep the
 * sub-menu is.
 */
#include "toolkit/CMenuWnd.h"

#include <cwchar>

#include "toolkit/Monitors.h"

namespace toolkit {
namespace {

// Text that is too long is cut, and the terminator is always written: a name of 300 characters in
// a target of 256 keeps its first 255.
template <std::size_t N>
void CopyCut(wchar_t (&target)[N], const std::wstring& text) {
    const std::size_t count = std::min(text.size(), N - 1);
    std::wmemcpy(target, text.data(), count);
    target[count] = L'\0';
}

// A sub-menu is built in code: its rows are copies of the group's.
constexpr std::wstring_view kSubMenuLayout = L"<Window><Menu/></Window>";

}  // namespace

CMenuWnd::CMenuWnd() = default;

// The sub-menu goes first because it holds pointers to this menu and to its paint manager.
CMenuWnd::~CMenuWnd() {
    m_pSubMenu.reset();
    DetachNativeWindow();
}

bool CMenuWnd::Init(std::wstring_view xml, Point point, CPaintManagerUI* ownerManager, MenuCheckInfo* checkInfo,
                    DWORD alignment) {
    // A menu that already has a window can't be initialised again.
    if (GetHWND() || !ownerManager) return false;
    m_sLayout = xml;
    m_pOwnerManager = ownerManager;
    m_hOwner = ownerManager->GetPaintWindow();
    m_pCheckInfo = checkInfo;
    m_ptAnchor = point;
    m_dwAlignment = alignment;
    return static_cast<bool>(Create(m_hOwner, L"menuwnd", WS_POPUP, WS_EX_TOOLWINDOW, point.x, point.y));
}

void CMenuWnd::OnLayoutLoaded() {
    if (m_pOwnerManager) m_pm.TakeLookFrom(*m_pOwnerManager);
    CMenuUI* root = GetMenuUI();
    if (!root) return;
    root->SetMenuWnd(this);
    // The opener's look comes after the layout's own attributes and replaces them.
    if (m_pParentMenu)
        if (const CMenuUI* opener = m_pParentMenu->GetMenuUI()) root->TakeLookFrom(*opener);
    // The group keeps its rows; the sub-menu gets clones, so closing it leaves the group intact
    // for the next opening.
    if (m_pGroupSource)
        for (int i = 0; i < m_pGroupSource->GetCount(); ++i)
            if (const auto* row =
                    static_cast<const CMenuElementUI*>(m_pGroupSource->GetItemAt(i)->GetInterface(L"MenuElement")))
                root->Add(row->Clone());
}

CMenuUI* CMenuWnd::GetMenuUI() const {
    CControlUI* root = m_pm.GetRoot();
    return root ? static_cast<CMenuUI*>(root->GetInterface(L"Menu")) : nullptr;
}

CMenuElementUI* CMenuWnd::FindMenuItem(std::wstring_view name) const {
    CControlUI* found = m_pm.FindControl(name);
    return found ? static_cast<CMenuElementUI*>(found->GetInterface(L"MenuElement")) : nullptr;
}

void CMenuWnd::Show() {
    CMenuUI* root = GetMenuUI();
    if (!GetHWND() || !root) return;
    const int initWidth = m_pm.GetInitSize().cx;
    // The layout width is unscaled and needs the DPI; without one, the width the window was
    // created with stays.
    const int width = initWidth > 0 ? m_pm.GetDPIObj()->Scale(initWidth) : GetWindowRect().Width();
    const int height = root->ContentHeight();
    // The anchor is the corner named by the alignment: with x = 500, a width of 200 and right
    // alignment, the menu starts at 300.
    int left = (m_dwAlignment & eMenuAlignment_Right) ? m_ptAnchor.x - width : m_ptAnchor.x;
    int top = (m_dwAlignment & eMenuAlignment_Bottom) ? m_ptAnchor.y - height : m_ptAnchor.y;
    // The monitor is the owner's, even when the anchor lies on another one.
    const DisplayInfo monitor = MonitorFromRect(toolkit::GetWindowRect(m_hOwner));
    SetWindowRect(KeepInside({left, top, left + width, top + height}, monitor.workArea));
    // Rows are laid out at the final size before the window appears.
    m_pm.NeedUpdate();
    m_pm.UpdateLayout();
    ShowWindow(true, true);
}

MenuCheckInfo& CMenuWnd::GlobalMenuCheckInfo() {
    static MenuCheckInfo checks;
    return checks;
}

void CMenuWnd::SetGlobalMenuCheck(std::wstring_view name, bool checked) {
    GlobalMenuCheckInfo()[std::wstring(name)] = checked;
}

bool CMenuWnd::GetGlobalMenuCheck(std::wstring_view name) {
    const MenuCheckInfo& checks = GlobalMenuCheckInfo();
    const auto it = checks.find(name);
    // A name that was never set counts as unchecked, and asking doesn't add it.
    return it != checks.end() && it->second;
}

void CMenuWnd::ClearGlobalMenuChecks() { GlobalMenuCheckInfo().clear(); }

// The nearest table up the chain wins. Sub-menus are opened without one, so they share the marks
// of the menu above them.
MenuCheckInfo& CMenuWnd::Checks() const {
    for (const CMenuWnd* menu = this; menu; menu = menu->m_pParentMenu)
        if (menu->m_pCheckInfo) return *menu->m_pCheckInfo;
    return GlobalMenuCheckInfo();
}

bool CMenuWnd::IsItemChecked(std::wstring_view name) const {
    const MenuCheckInfo& checks = Checks();
    const auto it = checks.find(name);
    return it != checks.end() && it->second;
}

void CMenuWnd::SetItemChecked(std::wstring_view name, bool checked) { Checks()[std::wstring(name)] = checked; }

CMenuWnd* CMenuWnd::TopMenu() {
    CMenuWnd* menu = this;
    while (menu->m_pParentMenu) menu = menu->m_pParentMenu;
    return menu;
}

bool CMenuWnd::IsInChain(HWND hwnd) const {
    // The walk starts at the sub-menu, so this menu's own window is not counted.
    for (const CMenuWnd* menu = m_pSubMenu.get(); menu; menu = menu->m_pSubMenu.get())
        if (menu->GetHWND() == hwnd) return true;
    return false;
}

void CMenuWnd::OnItemClicked(CMenuElementUI* item) {
    if (item->HasSubItems()) {
        OpenSubMenu(item);
        return;
    }
    auto record = std::make_unique<MenuCmd>();
    CopyCut(record->szName, item->GetName());
    CopyCut(record->szUserData, item->GetUserData());
    CopyCut(record->szText, item->GetText());
    record->bChecked = IsItemChecked(item->GetName());
    // The address is taken before the call, since moving the record within the same argument list
    // could empty it first.
    const auto wParam = reinterpret_cast<WPARAM>(record.get());
    platform::PostMessage(m_hOwner, WM_MENUCLICK, wParam, 0, platform::Payload(std::move(record)));
    // The whole chain closes, not just the sub-menu that was clicked.
    TopMenu()->Close();
}

bool CMenuWnd::OpenSubMenu(CMenuElementUI* group) {
    // A menu has one sub-menu at a time; the previous one, with its own descendants, is gone
    // before the next is built.
    m_pSubMenu.reset();
    auto sub = std::make_unique<CMenuWnd>();
    sub->m_sLayout = kSubMenuLayout;
    sub->m_pOwnerManager = &m_pm;
    sub->m_hOwner = m_hOwner;
    sub->m_pParentMenu = this;
    sub->m_pGroupSource = group;
    const Rect window = GetWindowRect();
    const Rect row = group->GetPos();
    // Row positions are relative to the window: a window at left 100 with a row ending at 180 puts
    // the sub-menu at 280, level with the row's top.
    sub->m_ptAnchor = {window.left + row.right, window.top + row.top};
    if (!sub->Create(GetHWND(), L"menuwnd", WS_POPUP, WS_EX_TOOLWINDOW, sub->m_ptAnchor.x, sub->m_ptAnchor.y,
                     window.Width(), 0))
        return false;
    // The rows were copied during Create; the pointer is dropped so that it can't outlive the
    // group.
    sub->m_pGroupSource = nullptr;
    m_pSubMenu = std::move(sub);
    // The unscaled width is passed on, and Show scales it again. If it is 0, Show keeps the pixel
    // width given to Create.
    m_pSubMenu->m_pm.SetInitSize(m_pm.GetInitSize().cx, 0);
    m_pSubMenu->Show();
    return true;
}

// Escape closes one level; the menu that opened this one gets no close call here.
bool CMenuWnd::ResponseDefaultKeyEvent(WPARAM key) {
    if (key != VK_ESCAPE) return false;
    Close();
    return true;
}

LRESULT CMenuWnd::HandleKillFocus(UINT, WPARAM wParam, LPARAM, bool& handled) {
    handled = false;
    const HWND to(static_cast<std::uintptr_t>(wParam));
    // Focus moving down to a sub-menu must not close the menu that opened it.
    if (IsInChain(to)) return 0;
    // Back to the menu that opened this sub-menu: only this one closes.
    if (m_pParentMenu && (to == m_pParentMenu->GetHWND() || m_pParentMenu->IsInChain(to)))
        Close();
    else
        TopMenu()->Close();
    return 0;
}

}  // namespace toolkit
