#include <stdexcept>

#include "cli/svg_picture.h"

namespace pairstat {

QByteArray SvgPicture(int, int, const std::function<void(QPaintDevice&)>&) {
  throw std::runtime_error("SVG pictures are not in this build");
}

}  // namespace pairstat
