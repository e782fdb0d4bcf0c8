#pragma once
// An axis: the range of values it shows, where a value lands in pixels, and
// its labelled ticks. All plain functions of the values and the pixels.

#include <functional>
#include <string>
#include <vector>

namespace pairstat::chart {

struct AxisRange {
  double minimum = 0;
  double maximum = 0;
  bool IsDegenerate() const { return minimum == maximum; }
  bool operator==(const AxisRange&) const = default;
};

// Widens range so that its ends lie margin pixels inside an axis of length
// pixels: 0..10 over 110 pixels with margin 5 gives -0.5..10.5.
AxisRange InflatedRange(AxisRange range, int pixels, int margin);

// Maps values onto the pixels from first to last (last < first for an axis
// that grows upwards). Every value of a degenerate range lands in the middle.
class AxisScale {
 public:
  static constexpr int kPixelLimit = 1'000'000;

  AxisScale() = default;
  AxisScale(AxisRange range, int firstPixel, int lastPixel);

  // Called for every point of every redraw, so it stays inline.
  int ToPixel(double value) const {
    if (range_.IsDegenerate()) return (first_ + last_) / 2;
    const double pixel = UnflooredPixel(value);
    // Pixels stay within what a painter takes, however far a zoom moves a
    // value off the chart.
    if (!(pixel > -kPixelLimit)) return -kPixelLimit;
    if (!(pixel < kPixelLimit)) return kPixelLimit;
    return Floor(pixel);
  }
  // The pixel ToPixel floors, for a range that is not degenerate: loops over
  // many values can test it against a band of pixels before flooring it.
  double UnflooredPixel(double value) const { return first_ + (value - range_.minimum) * pixelsPerUnit_ + 0.5; }
  // floor without a library call: truncation, one lower below zero. For
  // pixels within an int.
  static int Floor(double pixel) {
    const int truncated = static_cast<int>(pixel);
    return truncated - (truncated > pixel);
  }
  double ToValue(double pixel) const;
  const AxisRange& range() const { return range_; }

 private:
  AxisRange range_;
  int first_ = 0, last_ = 0;
  double pixelsPerUnit_ = 0;
};

// How numbers are written on the axes.
struct LabelFormat {
  char decimalMark = '.';
  std::string thousandsSeparator = ",";
};

// The label pattern "#,##0.###": thousands grouped, at most three decimals,
// no trailing zeros. 1234.5 -> "1,234.5", -0.0004 -> "0", 2e6 ->
// "2,000,000"; beyond 10^15 in magnitude, "1E20" and the like.
std::string FormatAxisValue(double value, const LabelFormat& format);

struct AxisTick {
  double value;
  int pixel;
  std::string label;
};

// Ticks at the multiples of the smallest step of 1, 2 or 5 times a power of
// ten whose labels stand at least their extent (width or height, from
// labelExtent) plus gap pixels apart. A degenerate range has the single tick
// of its value, in the middle.
std::vector<AxisTick> AxisTicks(const AxisScale& scale, const LabelFormat& format,
                                const std::function<int(const std::string&)>& labelExtent, int gap);

}  // namespace pairstat::chart
