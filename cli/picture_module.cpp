#include "cli/picture_module.h"

#include <new>
#include <stdexcept>
#include <vector>

#include "platform/module.h"

namespace pairstat {

namespace {

// The module is looked for next to the program (the build tree), then in
// the install's folder for it relative to the program, then at its
// installed path, never relative to the working directory. It stays loaded
// until the program ends: the picture's code and Qt's clean-up at exit
// live in it.
DrawChartPictureEntry LoadEntry() {
  std::vector<std::string> folders = {PAIRSTAT_PICTURE_MODULE_DIR "/"};
  if (const std::string program = platform::ProgramFolder(); !program.empty())
    folders.insert(folders.begin(), {program, program + PAIRSTAT_PICTURE_MODULE_FROM_PROGRAM "/"});
  std::string reasons;
  for (const std::string& folder : folders) {
    std::string reason;
    if (void* entry = platform::LoadModuleSymbol(folder + PAIRSTAT_PICTURE_MODULE, kDrawChartPictureEntry, reason))
      return reinterpret_cast<DrawChartPictureEntry>(entry);
    if (!reasons.empty()) reasons += "; ";
    reasons += reason;
  }
  throw std::runtime_error("cannot load the picture module: " + reasons);
}

std::string DrawChartPictureInModule(const chart::ChartModel& chart, PictureFormat format, int width, int height) {
  static const DrawChartPictureEntry draw = LoadEntry();
  std::string picture, message;
  switch (draw(chart, format, width, height, picture, message)) {
    case PictureOutcome::Drawn: return picture;
    case PictureOutcome::OutOfMemory: throw std::bad_alloc();
    case PictureOutcome::Failed: break;
  }
  throw std::runtime_error(message);
}

}  // namespace

const PictureDrawer kPictureDrawer = DrawChartPictureInModule;
const bool kPicturesInSvg = PAIRSTAT_PICTURE_SVG;

}  // namespace pairstat
