/*
 * Answers the queries both curve views share, passing other interface names and the size estimate
 * straight to CControlUI rather than through CLabelUI.
 */
#include "ui/controls/CurveView.h"

#include "toolkit/AttributeParse.h"

void* CurveView::GetInterface(std::wstring_view name) {
    if (toolkit::EqualsNoCase(name, L"Curve")) return this;
    return CControlUI::GetInterface(name);
}

UINT CurveView::GetControlFlags() const { return IsEnabled() ? toolkit::UIFLAG_TABSTOP : 0; }

toolkit::Size CurveView::EstimateSize(toolkit::Size available) { return CControlUI::EstimateSize(available); }
