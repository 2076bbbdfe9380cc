// The notification types the toolkit's controls send (TNotifyUI::sType). Handlers and notification
// maps name them through these constants, so a misspelt type fails to compile instead of never
// matching.
#pragma once

#include <string_view>

namespace toolkit::notify {

// A button, option or other control was clicked, or activated from code.
inline constexpr std::wstring_view kClick = L"click";
// An option was selected or deselected.
inline constexpr std::wstring_view kSelectChanged = L"selectchanged";
// A slider's value changed on a press, release or wheel step.
inline constexpr std::wstring_view kValueChanged = L"valuechanged";
// A slider with "sendmove" changed its value while the thumb is dragged.
inline constexpr std::wstring_view kMoveValueChanged = L"movevaluechanged";
// An edit took the wheel (up: away from the user) or an arrow key.
inline constexpr std::wstring_view kValueChangedUp = L"valuechangedup";
inline constexpr std::wstring_view kValueChangedDown = L"valuechangeddown";
inline constexpr std::wstring_view kValueChangedLeft = L"valuechangedleft";
inline constexpr std::wstring_view kValueChangedRight = L"valuechangedright";
// Return was pressed in an edit.
inline constexpr std::wstring_view kReturn = L"return";
// The keyboard focus left the control (which still holds it while this runs), or reached it.
inline constexpr std::wstring_view kKillFocus = L"killfocus";
inline constexpr std::wstring_view kSetFocus = L"setfocus";
// A combo or list selected another item.
inline constexpr std::wstring_view kItemSelect = L"itemselect";
// A list item was clicked, or double-clicked.
inline constexpr std::wstring_view kItemClick = L"itemclick";
inline constexpr std::wstring_view kItemActivate = L"itemactivate";

}  // namespace toolkit::notify
