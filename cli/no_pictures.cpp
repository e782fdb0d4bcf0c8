#include "cli/picture_module.h"

namespace pairstat {

// This build has no Qt to draw with.
const PictureDrawer kPictureDrawer = nullptr;
const bool kPicturesInSvg = false;

}  // namespace pairstat
