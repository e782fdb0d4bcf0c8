/*
 * Paints one model in two ways on images of equal size, so that the results can be compared pixel
 * by pixel. Both ways go through Paint(), which fixes the style, the layout and the scale, and
 * differ only in the drawing function they pass to it.
 */
#include "tests/chart/reference_painter.h"

#include <QPainter>

#include "chart/series_painter.h"

namespace pairstat::chart::testing {

namespace {

// The image is sized in device pixels but the layout in logical ones: at a ratio of 1.5, a width
// of 417 gives 626 device pixels.
template <typename PaintSeries>
QImage Paint(const ChartModel& model, int width, int height, qreal devicePixelRatio, PaintSeries paintSeries) {
  QImage image(qRound(width * devicePixelRatio), qRound(height * devicePixelRatio), QImage::Format_RGB32);
  // Set before the painter is opened, so that its logical coordinates are scaled to device pixels.
  image.setDevicePixelRatio(devicePixelRatio);
  QPainter painter(&image);
  const ChartStyle style = PictureStyle();
  const ChartLayout layout = LayOutChart(model, width, height, MeasureWith(style.font));
  paintSeries(painter, layout, style);
  return image;
}

}  // namespace

QImage PaintFast(const ChartModel& model, int width, int height, qreal devicePixelRatio, FramePicture* frame) {
  return Paint(model, width, height, devicePixelRatio,
               [&](QPainter& painter, const ChartLayout& layout, const ChartStyle& style) {
                 PaintChart(painter, model, layout, style, frame);
               });
}

QImage PaintReference(const ChartModel& model, int width, int height, qreal devicePixelRatio) {
  return Paint(model, width, height, devicePixelRatio,
               [&](QPainter& painter, const ChartLayout& layout, const ChartStyle& style) {
    PaintChartFrame(painter, model, layout, style);
    // Set after the frame is drawn, so that it cuts only the circles and the line.
    painter.setClipRect(SeriesClip(layout));
    const TPointSeries& points = model.Series1;
    points.points().ForEach([&](double x, double y, TColor colour) {
      painter.setPen(Qt::black);
      painter.setBrush(ToQColor(points.DrawnColour(colour), style));
      DrawCircle(painter, layout.x.ToPixel(x), layout.y.ToPixel(y), points.HorizSize, points.VertSize);
    });
    bool started = false;
    QPoint previous;
    model.Series2.points().ForEach([&](double x, double y, TColor colour) {
      const QPoint point(layout.x.ToPixel(x), layout.y.ToPixel(y));
      // Neighbours that fall on the same pixel have no segment between them. A segment takes the
      // colour of the point it ends at.
      if (started && point != previous) {
        painter.setPen(QPen(ToQColor(model.Series2.DrawnColour(colour), style), 1));
        painter.drawLine(previous, point);
      }
      previous = point;
      started = true;
    });
  });
}

int DifferingPixels(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  return differing;
}

}  // namespace pairstat::chart::testing
