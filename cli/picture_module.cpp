#include "cli/picture_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <new>
#include <stdexcept>
#include <vector>

namespace pairstat {

namespace {

// The folder of the running program, from /proc/self/exe.
std::string ProgramFolder() {
  std::vector<char> path(4096);
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return "";
  const std::string program(path.data(), static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1);
}

// The module is looked for next to the program (the build tree), then in
// the install's folder for it relative to the program, then at its
// installed path. It stays loaded until the program ends: the picture's
// code and Qt's clean-up at exit live in it.
DrawChartPictureEntry LoadEntry() {
  std::vector<std::string> folders = {PAIRSTAT_PICTURE_MODULE_DIR "/"};
  // Never a folder relative to the working directory.
  if (const std::string program = ProgramFolder(); !program.empty())
    folders.insert(folders.begin(), {program, program + PAIRSTAT_PICTURE_MODULE_FROM_PROGRAM "/"});
  std::string reasons;
  const auto noteFailure = [&reasons] {
    if (!reasons.empty()) reasons += "; ";
    reasons += dlerror();
  };
  for (const std::string& folder : folders) {
    void* module = dlopen((folder + PAIRSTAT_PICTURE_MODULE).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      noteFailure();
      continue;
    }
    if (void* entry = dlsym(module, kDrawChartPictureEntry)) return reinterpret_cast<DrawChartPictureEntry>(entry);
    noteFailure();
    dlclose(module);
  }
  throw std::runtime_error("cannot load the picture module: " + reasons);
}

}  // namespace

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

}  // namespace pairstat
