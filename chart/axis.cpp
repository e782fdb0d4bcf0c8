#include "chart/axis.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "chart/power_of_ten.h"

namespace pairstat::chart {

namespace {

// At most this many ticks on one axis, whatever the labels' size.
constexpr int kMostTicks = 200;

// Narrower ranges are measured in smaller units, so that their pixels per
// unit stay finite for any axis a painter takes.
constexpr double kSmallestPlainWidth = 1e-290;

// Half of range's width, which never overflows.
double HalfWidth(AxisRange range) { return range.maximum / 2 - range.minimum / 2; }

}  // namespace

std::uint64_t DistinctValues(AxisRange range) {
  // The bits of a double, read as a sign and a magnitude, order it: mapped
  // onto two's complement they count the doubles in between.
  const auto ordered = [](double value) {
    const auto bits = std::bit_cast<std::int64_t>(value);
    return static_cast<std::uint64_t>(bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits);
  };
  return ordered(range.maximum) - ordered(range.minimum) + 1;
}

bool CanShow(AxisRange range, int pixels) {
  return std::isfinite(range.maximum - range.minimum) && range.minimum <= range.maximum &&
         DistinctValues(range) >= static_cast<std::uint64_t>(pixels);
}

AxisRange InflatedRange(AxisRange range, int pixels, int margin) {
  if (range.IsDegenerate() || pixels <= 2 * margin) return range;
  // Halves, so that the width of -1e308..1e308 does not overflow.
  const double halfWidening = margin * (HalfWidth(range) / (pixels - 2 * margin));
  const double widening = 2 * halfWidening;
  constexpr double largest = std::numeric_limits<double>::max();
  return {std::max(range.minimum - widening, -largest), std::min(range.maximum + widening, largest)};
}

AxisScale::AxisScale(AxisRange range, int firstPixel, int lastPixel)
    : range_(range), first_(firstPixel), last_(lastPixel) {
  if (range.IsDegenerate()) return;
  // Powers of two scale exactly: a width beyond the doubles is measured in
  // halves, a width too small for its pixels per unit to be a double (a
  // range of denormals) in units of 2^-600.
  const double width = range.maximum - range.minimum;
  if (!std::isfinite(width)) valueScale_ = 0.5;
  if (std::fabs(width) < kSmallestPlainWidth) valueScale_ = std::ldexp(1.0, 600);
  scaledMinimum_ = range.minimum * valueScale_;
  pixelsPerUnit_ = (lastPixel - firstPixel) / (range.maximum * valueScale_ - scaledMinimum_);
}

double AxisScale::ToValue(double pixel) const {
  if (range_.IsDegenerate()) return range_.minimum;
  return (scaledMinimum_ + (pixel - first_) / pixelsPerUnit_) / valueScale_;
}

std::string FormatAxisValue(double value, const LabelFormat& format) {
  if (std::fabs(value) >= 1e15) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    std::string text(buffer, end);
    // "1.50000000000000e+20" -> "1.5E20"
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
    const std::size_t point = mantissa.find('.');
    if (point != std::string::npos) mantissa[point] = format.decimalMark;
    const int exponent = std::atoi(text.c_str() + e + 1);
    return mantissa + "E" + std::to_string(exponent);
  }
  char buffer[40];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed, 3).ptr;
  std::string digits(buffer, end);
  std::string fraction = digits.substr(digits.size() - 3);
  const std::string whole = digits.substr(0, digits.size() - 4);
  fraction.erase(fraction.find_last_not_of('0') + 1);

  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) text += format.thousandsSeparator;
    text += whole[i];
  }
  if (!fraction.empty()) text += format.decimalMark + fraction;
  return text == "-0" ? "0" : text;
}

namespace {

enum class StepFit { Fits, TooFine, NoMultiple };

AxisTick TickAt(const AxisScale& scale, double value, const LabelFormat& format) {
  return {value, scale.ToPixel(value), FormatAxisValue(value, format)};
}

// The one tick of an axis whose steps give no two distinct labels: in the
// middle, taken in halves against overflow.
AxisTick MiddleTick(const AxisScale& scale, const LabelFormat& format) {
  return TickAt(scale, scale.range().minimum / 2 + scale.range().maximum / 2, format);
}

// The ticks at the multiples of step inside the scale's range, if their
// labels are distinct and stand far enough apart.
StepFit TicksAtMultiples(const AxisScale& scale, double step, double spacing, const LabelFormat& format,
                         const std::function<int(const std::string&)>& labelExtent, int gap,
                         std::vector<AxisTick>& ticks) {
  const AxisRange& range = scale.range();
  const double first = std::ceil(range.minimum / step);
  const double last = std::floor(range.maximum / step);
  if (!(last - first < kMostTicks)) return StepFit::TooFine;
  if (last < first) return StepFit::NoMultiple;
  // An integer counter: k·step may stop changing from one multiple to the
  // next where the multiples pass 2^53, a counter does not.
  const int count = static_cast<int>(last - first) + 1;
  ticks.clear();
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    const double value = (first + i) * step;
    if (value < range.minimum || value > range.maximum) continue;  // rounded past an end
    if (!ticks.empty() && value == ticks.back().value) continue;   // rounded onto the one before
    AxisTick tick = TickAt(scale, value, format);
    if (!ticks.empty() && tick.label == ticks.back().label) return StepFit::TooFine;
    widest = std::max(widest, labelExtent(tick.label));
    // Pixels are whole, so neighbours may stand one closer than the step.
    if (!ticks.empty() && (spacing < widest + gap || std::abs(tick.pixel - ticks.back().pixel) < widest + gap - 1))
      return StepFit::TooFine;
    ticks.push_back(std::move(tick));
  }
  return ticks.empty() ? StepFit::NoMultiple : StepFit::Fits;
}

}  // namespace

std::vector<AxisTick> AxisTicks(const AxisScale& scale, const LabelFormat& format,
                                const std::function<int(const std::string&)>& labelExtent, int gap) {
  const AxisRange& range = scale.range();
  if (!std::isfinite(range.minimum) || !std::isfinite(range.maximum)) return {};
  if (range.IsDegenerate()) return {TickAt(scale, range.minimum, format)};
  const double halfWidth = HalfWidth(range);
  const int pixels = std::abs(scale.ToPixel(range.maximum) - scale.ToPixel(range.minimum));
  if (pixels < 1) return {};

  // Steps from the one that would fit kMostTicks upwards; each power is ten
  // times the last, so the loop ends at the largest double at the latest.
  // A half width that rounds to zero has the exponent -inf: the steps then
  // start at the smallest double.
  const double exponent = std::floor(std::log10(halfWidth / (kMostTicks / 2)));
  double power = PowerOfTen(static_cast<int>(std::clamp(exponent, -400.0, 400.0)));
  if (!(power > 0)) power = std::numeric_limits<double>::denorm_min();
  std::vector<AxisTick> ticks;
  for (; std::isfinite(power); power *= 10) {
    for (const double multiple : {1.0, 2.0, 5.0}) {
      const double step = multiple * power;
      if (!std::isfinite(step)) break;
      // Pixels from one multiple to the next, on halves against overflow.
      const double spacing = step / halfWidth * pixels / 2;
      const StepFit fit = TicksAtMultiples(scale, step, spacing, format, labelExtent, gap, ticks);
      if (fit == StepFit::Fits) return ticks;
      if (fit == StepFit::NoMultiple) return {MiddleTick(scale, format)};
    }
  }
  return {MiddleTick(scale, format)};
}

}  // namespace pairstat::chart
