#include "chart/axis.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pairstat::chart {

namespace {

// At most this many ticks on one axis, whatever the labels' size.
constexpr int kMostTicks = 200;

}  // namespace

AxisRange InflatedRange(AxisRange range, int pixels, int margin) {
  if (range.IsDegenerate() || pixels <= 2 * margin) return range;
  const double perPixel = (range.maximum - range.minimum) / (pixels - 2 * margin);
  return {range.minimum - margin * perPixel, range.maximum + margin * perPixel};
}

AxisScale::AxisScale(AxisRange range, int firstPixel, int lastPixel)
    : range_(range), first_(firstPixel), last_(lastPixel) {
  if (!range.IsDegenerate()) pixelsPerUnit_ = (lastPixel - firstPixel) / (range.maximum - range.minimum);
}

double AxisScale::ToValue(double pixel) const {
  if (range_.IsDegenerate()) return range_.minimum;
  return range_.minimum + (pixel - first_) / pixelsPerUnit_;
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

std::vector<AxisTick> AxisTicks(const AxisScale& scale, const LabelFormat& format,
                                const std::function<int(const std::string&)>& labelExtent, int gap) {
  const AxisRange& range = scale.range();
  if (range.IsDegenerate()) {
    const std::string label = FormatAxisValue(range.minimum, format);
    return {{range.minimum, scale.ToPixel(range.minimum), label}};
  }
  const double span = range.maximum - range.minimum;
  const double pixels = std::fabs(scale.ToPixel(range.maximum) - scale.ToPixel(range.minimum));
  if (pixels < 1) return {};

  // Try steps from the one that would fit kMostTicks upwards.
  double power = std::pow(10.0, std::floor(std::log10(span / kMostTicks)));
  for (int attempt = 0; attempt < 40; ++attempt, power *= 10) {
    for (double multiple : {1.0, 2.0, 5.0}) {
      const double step = multiple * power;
      const double first = std::ceil(range.minimum / step);
      const double last = std::floor(range.maximum / step);
      if (last - first + 1 > kMostTicks) continue;
      // The step fits when every label's extent and the gap fit between two
      // ticks; the first label that does not ends the attempt.
      const double spacing = step / span * pixels;
      std::vector<AxisTick> ticks;
      bool fits = spacing >= gap;
      for (double k = first; fits && k <= last; ++k) {
        const double value = k * step;
        if (value < range.minimum || value > range.maximum) continue;  // k·step rounded past an end
        ticks.push_back({value, scale.ToPixel(value), FormatAxisValue(value, format)});
        fits = spacing >= labelExtent(ticks.back().label) + gap;
      }
      if (fits) return ticks;
    }
  }
  return {};
}

}  // namespace pairstat::chart
