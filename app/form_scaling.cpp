#include "app/form_scaling.h"

#include <cstdlib>

int MultiplyDivide(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = std::llabs(denominator) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const long long magnitude = (std::llabs(product) + half) / std::llabs(denominator);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

QRect ScaledForTextHeight(const QRect& stored, int measuredTextHeight) {
  if (measuredTextHeight == kRecordedTextHeight) return stored;
  const auto scale = [measuredTextHeight](int value) {
    return MultiplyDivide(value, measuredTextHeight, kRecordedTextHeight);
  };
  return {scale(stored.x()), scale(stored.y()), scale(stored.width()), scale(stored.height())};
}
