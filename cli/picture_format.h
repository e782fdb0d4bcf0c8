#pragma once
// The picture formats of --plot, told by the file name's extension.

#include <string>

namespace pairstat {

enum class PictureFormat { Png, Svg };

// The format for a file name ending in .png or .svg (any case), or false.
bool PictureFormatOf(const std::string& fileName, PictureFormat& format);

}  // namespace pairstat
