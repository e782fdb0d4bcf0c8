#include "chart/drawing.h"

#include <cmath>

namespace pairstat::chart {

QFont ChartFont() {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Tahoma")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

ChartStyle PictureStyle() { return {ChartFont(), QColor(239, 239, 239), Qt::black}; }

QColor ToQColor(TColor colour, const ChartStyle& style) {
  if (colour == clBtnFace) return style.face;
  return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

QRect ToQRect(const PixelRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

QRect SeriesClip(const ChartLayout& layout) { return ToQRect(layout.plot).adjusted(1, 1, -1, -1); }

void DrawCircle(QPainter& painter, int x, int y, int horizSize, int vertSize) {
  painter.drawEllipse(QRect(x - horizSize, y - vertSize, 2 * horizSize, 2 * vertSize));
}

std::optional<int> WholeDeviceRatio(const QPainter& painter) {
  const qreal ratio = painter.device()->devicePixelRatio();
  if (ratio != std::floor(ratio)) return std::nullopt;
  return static_cast<int>(ratio);
}

QImage TransparentImage(QSize size, int devicePixelRatio) {
  QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace pairstat::chart
