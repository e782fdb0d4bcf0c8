#pragma once
// The stored layout of the main window: its caption, place and outer size,
// and each control's place and size in the client area.

#include <QRect>

struct StoredControl {
  const char* name;
  QRect geometry;
  const char* caption;  // "" where the control shows none
};

inline constexpr const char* kFormCaption = "ТВиМС задача № 10";
inline constexpr QPoint kFormPosition{63, 158};
inline constexpr QSize kFormOuterSize{941, 516};
inline constexpr int kFormFontPixels = 11;

// In tab order.
inline constexpr StoredControl kButton1{"Button1", QRect(16, 16, 161, 33), "Открыть файл и выборкой"};
inline constexpr StoredControl kMemo1{"Memo1", QRect(16, 64, 481, 409), ""};
inline constexpr StoredControl kButton2{"Button2", QRect(344, 16, 153, 33), "Выход"};
inline constexpr StoredControl kChart1{"Chart1", QRect(504, 16, 417, 457), ""};
inline constexpr StoredControl kButton3{"Button3", QRect(184, 16, 153, 33), "График"};
