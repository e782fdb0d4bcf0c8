// The entry point of the picture module: DrawChartPicture with every
// failure turned into an outcome, since exceptions do not cross it.

#include <exception>
#include <new>
#include <type_traits>

#include "cli/chart_picture.h"
#include "cli/picture_module.h"
#include "cli/picture_module_export.h"

extern "C" PAIRSTAT_PICTURE_MODULE_EXPORT pairstat::PictureOutcome pairstat_draw_chart_picture(
    const pairstat::chart::ChartModel& chart, pairstat::PictureFormat format, int width, int height,
    std::string& picture, std::string& message) {
  try {
    picture = pairstat::DrawChartPicture(chart, format, width, height);
    return pairstat::PictureOutcome::Drawn;
  } catch (const std::bad_alloc&) {
    return pairstat::PictureOutcome::OutOfMemory;
  } catch (const std::exception& failure) {
    message = failure.what();
  } catch (...) {
    message = "cannot draw the picture";
  }
  return pairstat::PictureOutcome::Failed;
}

// The module's entry has the type the program looks for.
static_assert(std::is_same_v<decltype(&pairstat_draw_chart_picture), pairstat::DrawChartPictureEntry>);
