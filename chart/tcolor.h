#pragma once
// Colours as the chart stores them: red in the lowest byte, green in the
// next, blue in the third. System colours and "no colour of its own" are
// reserved values above 0xFFFFFF.

#include <cstdint>

namespace pairstat::chart {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
// The face colour of buttons, resolved from the system's palette when drawn.
inline constexpr TColor clBtnFace = 0x8000000F;
// A point stored with this colour takes its series' colour.
inline constexpr TColor clDefault = 0x20000000;

inline constexpr int RedOf(TColor c) { return static_cast<int>(c & 0xFF); }
inline constexpr int GreenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int BlueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace pairstat::chart
