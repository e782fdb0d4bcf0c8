#pragma once
// The stored layout of the main window: its caption, place and outer size,
// and each control's place and size in the client area, in tab order.

#include <QRect>
#include <array>

struct StoredControl {
  const char* name;
  QRect geometry;
  const char* caption;  // "" where the control shows none
};

inline constexpr const char* kFormCaption = "ТВиМС задача № 10";
inline constexpr QPoint kFormPosition{63, 158};
inline constexpr QSize kFormOuterSize{941, 516};
inline constexpr int kFormFontPixels = 11;

inline constexpr std::array<StoredControl, 5> kStoredControls = {{
    {"Button1", QRect(16, 16, 161, 33), "Открыть файл и выборкой"},
    {"Memo1", QRect(16, 64, 481, 409), ""},
    {"Button2", QRect(344, 16, 153, 33), "Выход"},
    {"Chart1", QRect(504, 16, 417, 457), ""},
    {"Button3", QRect(184, 16, 153, 33), "График"},
}};
