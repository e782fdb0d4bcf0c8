#include "cli/picture_format.h"

#include "cli/ascii_case.h"

namespace pairstat {

bool PictureFormatOf(const std::string& fileName, PictureFormat& format) {
  if (EndsWithIgnoringCase(fileName, ".png")) return format = PictureFormat::Png, true;
  if (EndsWithIgnoringCase(fileName, ".svg")) return format = PictureFormat::Svg, true;
  return false;
}

}  // namespace pairstat
