/*
 * Keeps rows and a single selection on top of a container whose child 0 is the header when there
 * is one. Public indexes count rows only, and FirstRow shifts them to child indexes: with a
 * header, row 0 is child 1. SelectItem changes the selection and notifies; adding and removing
 * rows adjust m_iCurSel silently.
 */
#include "toolkit/CListUI.h"

#include <algorithm>

#include "toolkit/AttributeParse.h"
#include "toolkit/CListContainerElementUI.h"
#include "toolkit/CListHeaderUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/NotifyTypes.h"

namespace toolkit {
namespace {

CListContainerElementUI* AsRow(CControlUI* control) {
    // Null for a missing control or one that is not a list row, so callers can pass GetItemAt's
    // result unchecked.
    return control ? static_cast<CListContainerElementUI*>(control->GetInterface(L"ListItem")) : nullptr;
}

}  // namespace

std::wstring_view CListUI::GetClass() const { return L"ListUI"; }

void* CListUI::GetInterface(std::wstring_view name) {
    if (EqualsNoCase(name, L"List")) return this;
    return CVerticalLayoutUI::GetInterface(name);
}

UINT CListUI::GetControlFlags() const { return IsEnabled() && IsKeyboardEnabled() ? UIFLAG_TABSTOP : 0; }

int CListUI::GetCount() const { return CContainerUI::GetCount() - FirstRow(); }

CControlUI* CListUI::GetItemAt(int index) const {
    return index < 0 ? nullptr : CContainerUI::GetItemAt(index + FirstRow());
}

int CListUI::GetItemIndex(const CControlUI* control) const {
    if (!control || control == m_pHeader) return -1;
    const int index = CContainerUI::GetItemIndex(control);
    return index < 0 ? -1 : index - FirstRow();
}

bool CListUI::SelectItem(int index, bool takeFocus) {
    if (index < -1 || index >= GetCount() || index == m_iCurSel) return false;
    const int old = m_iCurSel;
    if (CListContainerElementUI* row = AsRow(GetItemAt(old))) row->SetSelectedState(false);
    m_iCurSel = index;
    if (CListContainerElementUI* row = AsRow(GetItemAt(index))) row->SetSelectedState(true);
    // Moving the focus can run handlers that destroy the list, hence the check before the
    // notification. The new selection is already stored, so handlers read it from GetCurSel.
    const auto self = Observe();
    if (takeFocus) SetFocus();
    if (self.Alive() && m_pManager)
        m_pManager->SendNotify(this, notify::kItemSelect, static_cast<WPARAM>(m_iCurSel), static_cast<LPARAM>(old));
    return true;
}

bool CListUI::Add(CControlUI* control) { return AddAt(control, GetCount()); }

bool CListUI::AddAt(CControlUI* control, int index) {
    if (!control) return false;
    if (auto* header = static_cast<CListHeaderUI*>(control->GetInterface(L"ListHeader"))) {
        if (m_pHeader) {
            // The list takes over the control even when it refuses it: a second header is deleted,
            // and the caller must not use it after false.
            delete control;
            return false;
        }
        m_pHeader = header;
        return CContainerUI::AddAt(control, 0);
    }
    if (CListContainerElementUI* row = AsRow(control)) row->SetOwner(this);
    const int row = std::clamp(index, 0, GetCount());
    // Keeps the selection on the same row: with row 2 selected, inserting at 1 makes it 3, while
    // inserting at 3 leaves it. A selection of -1 is below any clamped index and stays.
    if (m_iCurSel >= row) ++m_iCurSel;
    return CContainerUI::AddAt(control, row + FirstRow());
}

bool CListUI::Remove(CControlUI* control) {
    if (control && control == m_pHeader) {
        m_pHeader = nullptr;
        return CContainerUI::Remove(control);
    }
    const int index = GetItemIndex(control);
    if (index < 0) return false;
    // Removing row 1 while 3 is selected makes it 2. The index must be read before the container
    // drops the control.
    if (index == m_iCurSel)
        m_iCurSel = -1;
    else if (index < m_iCurSel)
        --m_iCurSel;
    return CContainerUI::Remove(control);
}

void CListUI::RemoveAll() {
    m_pHeader = nullptr;
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
}

void CListUI::SetAttribute(std::wstring_view name, std::wstring_view value) {
    if (m_itemLook.SetAttribute(name, value))
        Invalidate();
    else
        CVerticalLayoutUI::SetAttribute(name, value);
}

}  // namespace toolkit
