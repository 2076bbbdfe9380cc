// Text drawing flags, with the window system's values so that layouts and controls can store them as
// one word.
#pragma once

#include <cstdint>

namespace toolkit {

inline constexpr std::uint32_t DT_TOP = 0x0000;
inline constexpr std::uint32_t DT_LEFT = 0x0000;
inline constexpr std::uint32_t DT_CENTER = 0x0001;
inline constexpr std::uint32_t DT_RIGHT = 0x0002;
inline constexpr std::uint32_t DT_VCENTER = 0x0004;
inline constexpr std::uint32_t DT_BOTTOM = 0x0008;
inline constexpr std::uint32_t DT_WORDBREAK = 0x0010;
inline constexpr std::uint32_t DT_SINGLELINE = 0x0020;
inline constexpr std::uint32_t DT_NOPREFIX = 0x0800;
// With DT_WORDBREAK: a word longer than the line is broken inside, as an edit control does.
inline constexpr std::uint32_t DT_EDITCONTROL = 0x2000;
inline constexpr std::uint32_t DT_END_ELLIPSIS = 0x8000;

}  // namespace toolkit
