#pragma once
// The picture code of pairstat-report lives in a module of its own, loaded
// only when a picture is asked for, so that a plain report starts without
// loading Qt. This is the one entry point between the two.

#include <string>

#include "chart/chart_model.h"
#include "cli/picture_format.h"

namespace pairstat {

// What the entry point returns.
enum class PictureOutcome : int { Drawn = 0, OutOfMemory = 1, Failed = 2 };

// Draws chart into picture; on Failed, message says why. Never throws.
using DrawChartPictureEntry = PictureOutcome (*)(const chart::ChartModel& chart, PictureFormat format, int width,
                                                 int height, std::string& picture, std::string& message);
inline constexpr const char* kDrawChartPictureEntry = "pairstat_draw_chart_picture";

// Draws a chart into a picture's bytes. Throws std::bad_alloc when memory
// runs out, std::runtime_error when the module cannot be loaded or drawing
// fails.
using PictureDrawer = std::string (*)(const chart::ChartModel& chart, PictureFormat format, int width, int height);

// DrawChartPicture (cli/chart_picture.h) through the module, found next to
// the program (the build tree) or where the package installs it; null in
// a build without pictures (without Qt).
extern const PictureDrawer kPictureDrawer;
// Whether the module draws SVG pictures beside PNG ones: not where its Qt
// has no Qt SVG.
extern const bool kPicturesInSvg;

}  // namespace pairstat
