#pragma once
// The chart drawn into a picture, by the same painter as the window's: PNG
// or SVG by the file name's extension.

#include <string>

#include "chart/chart_model.h"
#include "cli/picture_format.h"

namespace pairstat {

// The picture's bytes as they go into its file. Draws on a Qt platform
// that needs no display, with neither the environment nor Qt's message
// handler changed afterwards. Throws std::bad_alloc when there is no memory
// for the image, std::runtime_error for an SVG where the build has none.
std::string DrawChartPicture(const chart::ChartModel& chart, PictureFormat format, int width, int height);

}  // namespace pairstat
