// A popup menu built from a menu layout in the skin archive, shown without blocking at a screen
// point and kept on its owner's monitor. It closes when an item is clicked or when it loses the focus
// (not to its own sub-menu). A click on an item posts WM_MENUCLICK to the owner window with a MenuCmd
// record in wParam, owned by the message (freed after the owner's handler, or when the owner is gone).
//
// The object is its opener's to delete, whether or not the menu has closed itself; deleting it closes
// a menu still open.
//
// Menu layout: <Window size="cx,0"> <Menu> <MenuElement name=".." text=".." icon=".." iconsize="16,16">
// (rows inside a row make a sub-menu) </MenuElement> ... </Menu> </Window>. The Menu's colours, border,
// inset and "itemhotbkcolor" go to its sub-menus too.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "toolkit/CMenuElementUI.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/WindowImplBase.h"

namespace toolkit {

struct MenuCmd {
    wchar_t szName[256];
    wchar_t szUserData[1024];
    wchar_t szText[1024];
    bool bChecked;
};

// Check marks by item name.
using MenuCheckInfo = std::map<std::wstring, bool, std::less<>>;

enum MenuAlignment : DWORD {
    eMenuAlignment_Left = 1 << 1,
    eMenuAlignment_Top = 1 << 2,
    eMenuAlignment_Right = 1 << 3,
    eMenuAlignment_Bottom = 1 << 4,
};

class CMenuWnd : public WindowImplBase {
public:
    CMenuWnd();
    ~CMenuWnd() override;

    // Builds the menu from its layout (an archive path or a layout key) for the window of
    // ownerManager, whose DPI, fonts and colours it takes. point is on screen; with the default
    // alignment it is the menu's top-left corner. checkInfo is the menu's own check table (the
    // process-wide one when nullptr). The menu is created hidden: adjust its items, then Show it.
    bool Init(std::wstring_view xml, Point point, CPaintManagerUI* ownerManager, MenuCheckInfo* checkInfo = nullptr,
              DWORD alignment = eMenuAlignment_Left | eMenuAlignment_Top);
    // Sizes the menu to its visible rows, places it at its point on the owner's monitor and shows it
    // with the focus.
    void Show();

    CMenuUI* GetMenuUI() const;
    // An item in the menu or any of its groups.
    CMenuElementUI* FindMenuItem(std::wstring_view name) const;
    HWND GetOwnerWindow() const { return m_hOwner; }
    CMenuWnd* GetSubMenu() const { return m_pSubMenu.get(); }

    bool IsItemChecked(std::wstring_view name) const;
    void SetItemChecked(std::wstring_view name, bool checked);

    // The process-wide check table.
    static MenuCheckInfo& GlobalMenuCheckInfo();
    static void SetGlobalMenuCheck(std::wstring_view name, bool checked);
    static bool GetGlobalMenuCheck(std::wstring_view name);
    static void ClearGlobalMenuChecks();

    // A row was clicked: a group opens its sub-menu, any other row posts its record and closes.
    void OnItemClicked(CMenuElementUI* item);

protected:
    std::wstring GetNativeClassName() const override { return L"MenuWnd"; }
    std::wstring GetLayoutId() const override { return m_sLayout; }
    void OnLayoutLoaded() override;
    bool ResponseDefaultKeyEvent(WPARAM key) override;
    LRESULT HandleKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    CMenuWnd* TopMenu();
    bool IsInChain(HWND hwnd) const;
    bool OpenSubMenu(CMenuElementUI* group);
    MenuCheckInfo& Checks() const;

    std::wstring m_sLayout;
    HWND m_hOwner;  // the window that gets the clicks: the opener's, also for sub-menus
    CPaintManagerUI* m_pOwnerManager = nullptr;
    MenuCheckInfo* m_pCheckInfo = nullptr;
    Point m_ptAnchor;
    DWORD m_dwAlignment = eMenuAlignment_Left | eMenuAlignment_Top;
    CMenuWnd* m_pParentMenu = nullptr;
    CMenuElementUI* m_pGroupSource = nullptr;  // the row whose rows a sub-menu shows
    std::unique_ptr<CMenuWnd> m_pSubMenu;
};

}  // namespace toolkit
