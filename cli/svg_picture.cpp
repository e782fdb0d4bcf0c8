#include "cli/svg_picture.h"

#include <QBuffer>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QSvgGenerator>

#include <stdexcept>

namespace pairstat {

namespace {

// QSvgGenerator states the size in millimetres at its resolution, which
// viewers turn back into pixels at a resolution of their own; the picture
// is meant to be the pixels asked for, so its <svg> element says those.
QByteArray WithSizeInPixels(const QByteArray& svg, int width, int height) {
  const qsizetype start = svg.indexOf("<svg");
  const qsizetype end = start < 0 ? -1 : svg.indexOf('>', start);
  if (end < 0) throw std::runtime_error("the SVG picture has no <svg> element");
  QString element = QString::fromUtf8(svg.mid(start, end - start));
  element.remove(QRegularExpression(QStringLiteral("\\s(width|height)=\"[^\"]*\"")));
  element.insert(4, QStringLiteral(" width=\"%1\" height=\"%2\"").arg(width).arg(height));
  return svg.left(start) + element.toUtf8() + svg.mid(end);
}

}  // namespace

QByteArray SvgPicture(int width, int height, const std::function<void(QPaintDevice&)>& paint) {
  QBuffer drawing;
  drawing.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&drawing);
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  svg.setTitle(QStringLiteral("pairstat chart"));
  paint(svg);
  return WithSizeInPixels(drawing.data(), width, height);
}

}  // namespace pairstat
