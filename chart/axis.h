#pragma once
// An axis: the range of values it shows, where a value lands in pixels, and
// its labelled ticks. All plain functions of the values and the pixels.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pairstat::chart {

struct AxisRange {
  double minimum = 0;
  double maximum = 0;
  bool IsDegenerate() const { return minimum == maximum; }
  // The same ends, the smaller first.
  AxisRange Normalized() const { return maximum < minimum ? AxisRange{maximum, minimum} : *this; }
  bool operator==(const AxisRange&) const = default;
};

// How many doubles lie from range.minimum to range.maximum, both counted
// (0 and -0 as one): 1 for a degenerate range, 2 for two neighbours.
std::uint64_t DistinctValues(AxisRange range);

// Whether an axis of pixels can show range with every pixel its own value:
// finite ends, a finite width, and no fewer distinct doubles than pixels.
bool CanShow(AxisRange range, int pixels);

// Widens range so that its ends lie margin pixels inside an axis of length
// pixels: 0..10 over 110 pixels with margin 5 gives -0.5..10.5. The ends
// stop at the largest finite doubles.
AxisRange InflatedRange(AxisRange range, int pixels, int margin);

// Maps values onto the pixels from first to last (last < first for an axis
// that grows upwards). Every value of a degenerate range lands in the middle.
class AxisScale {
 public:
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
  double UnflooredPixel(double value) const {
    return first_ + (value * valueScale_ - scaledMinimum_) * pixelsPerUnit_ + 0.5;
  }
  // floor without a library call: truncation, one lower below zero. For
  // pixels within an int.
  static int Floor(double pixel) {
    const int truncated = static_cast<int>(pixel);
    return truncated - (truncated > pixel);
  }
  double ToValue(double pixel) const;
  const AxisRange& range() const { return range_; }
  // The pixels the axis spans, both ends counted.
  int PixelCount() const { return (last_ > first_ ? last_ - first_ : first_ - last_) + 1; }

 private:
  // Pixels stay within this many of 0.
  static constexpr int kPixelLimit = 1'000'000;

  AxisRange range_;
  int first_ = 0, last_ = 0;
  // Values are measured at half their size where the range's width
  // overflows (-1e308..1e308), much enlarged where it is tiny (denormals),
  // else as they are.
  double valueScale_ = 1;
  double scaledMinimum_ = 0;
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
// ten whose labels are all different and stand at least their extent
// (width or height, from labelExtent) plus gap pixels apart, and that gives
// at most 200 ticks however small the labels. Where no step
// gives two such labels (a range of a few doubles near 1e17, of denormals),
// there is one tick, in the middle; so it is for a degenerate range. An
// axis without finite ends has no ticks.
std::vector<AxisTick> AxisTicks(const AxisScale& scale, const LabelFormat& format,
                                const std::function<int(const std::string&)>& labelExtent, int gap);

}  // namespace pairstat::chart
