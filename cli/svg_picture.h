#pragma once
// A picture in SVG, where the build has Qt SVG: a Qt built for Windows by
// scripts/mingw-qt.sh has none, as Debian's mirror may lack its source.

#include <QByteArray>
#include <QPaintDevice>

#include <functional>

namespace pairstat {

// What paint draws on a device of width x height pixels, as SVG. Throws
// std::runtime_error where the build draws no SVG.
QByteArray SvgPicture(int width, int height, const std::function<void(QPaintDevice&)>& paint);

}  // namespace pairstat
