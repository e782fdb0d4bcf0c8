#pragma once
// The layout is recorded for a text height of 13 pixels at 96 dpi. When the
// form's font measures otherwise, every control's place and size scales by
// measured / 13, rounded as an integer multiply-divide.

#include <QRect>

constexpr int kRecordedTextHeight = 13;
constexpr int kRecordedDpi = 96;

// value * numerator / denominator, rounded to nearest, halves away from zero.
int MultiplyDivide(int value, int numerator, int denominator);

QRect ScaledForTextHeight(const QRect& stored, int measuredTextHeight);
