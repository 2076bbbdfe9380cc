// The toolkit's own look for controls whose layout gives them no images: flat colours, thin borders
// and one accent colour. One palette, so that every control agrees.
#pragma once

#include <cstdint>

#include "toolkit/Geometry.h"

namespace toolkit {

class Canvas;

namespace flat {

inline constexpr ARGB kAccent = 0xFF2F7FD9;  // checked boxes, filled tracks, the focused field's border
inline constexpr ARGB kAccentDisabled = 0xFFB6BEC8;
inline constexpr ARGB kBorder = 0xFF9AA3AD;
inline constexpr ARGB kBorderHot = 0xFF6B7580;
inline constexpr ARGB kBorderDisabled = 0xFFD0D4D9;
inline constexpr ARGB kField = 0xFFFFFFFF;  // faces of edits, combos, check boxes and thumbs
inline constexpr ARGB kFieldHot = 0xFFF1F6FC;
inline constexpr ARGB kFieldDisabled = 0xFFF2F3F5;
inline constexpr ARGB kTrack = 0xFFD5DAE0;  // slider grooves and the empty part of a progress bar
inline constexpr ARGB kHeader = 0xFFEDEFF2;
inline constexpr ARGB kHeaderLine = 0xFFD0D5DB;
inline constexpr ARGB kItemHot = 0xFFE5EFFA;  // hovered list, combo and menu rows
inline constexpr ARGB kItemSelected = 0xFFC9DEF6;
inline constexpr ARGB kSelection = 0xFF3A8EE6;  // selected text in an edit
inline constexpr ARGB kSelectionText = 0xFFFFFFFF;
inline constexpr ARGB kMark = 0xFFFFFFFF;  // the check mark and radio dot on the accent
// Over a hovered or pressed button that has no look of its own for that state.
inline constexpr ARGB kHotOverlay = 0x14000000;
inline constexpr ARGB kPushedOverlay = 0x2C000000;
// A normal image drawn for a disabled control that has no disabled image.
inline constexpr std::uint8_t kDisabledImageAlpha = 0x80;

enum class Arrow { Down, Right };

// Fields (edits, combos) whose layout gives them no background and no border of their own.
enum class FieldState { Normal, Hot, Focused, Disabled };
void DrawFieldFace(Canvas& canvas, const Rect& rect, FieldState state);
void DrawFieldBorder(Canvas& canvas, const Rect& rect, int penWidth, FieldState state);

// A solid triangle centred in bounds, on whole pixels: `size` pixels from base to tip.
void DrawArrow(Canvas& canvas, const Rect& bounds, Arrow direction, int size, ARGB colour);
// A check mark filling bounds.
void DrawCheckMark(Canvas& canvas, const Rect& bounds, double penWidth, ARGB colour);

}  // namespace flat
}  // namespace toolkit
