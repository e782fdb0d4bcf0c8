#include "cli/picture_format.h"

#include <cctype>

namespace pairstat {

namespace {

bool EndsWith(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - ending.size() + i])) != ending[i]) return false;
  return true;
}

}  // namespace

bool PictureFormatOf(const std::string& fileName, PictureFormat& format) {
  if (EndsWith(fileName, ".png")) return format = PictureFormat::Png, true;
  if (EndsWith(fileName, ".svg")) return format = PictureFormat::Svg, true;
  return false;
}

}  // namespace pairstat
