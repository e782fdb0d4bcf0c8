#pragma once
// The chart drawn into a file, by the same painter as the window's: PNG or
// SVG by the file name's extension.

#include <string>

#include "chart/chart_model.h"

namespace pairstat {

enum class PictureFormat { Png, Svg };

// The format for a file name ending in .png or .svg (any case), or false.
bool PictureFormatOf(const std::string& fileName, PictureFormat& format);

// Returns false when the file cannot be written.
bool WriteChartPicture(const chart::ChartModel& chart, const std::string& fileName, PictureFormat format,
                       int width, int height);

}  // namespace pairstat
