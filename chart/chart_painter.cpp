#include "chart/chart_painter.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace pairstat::chart {

namespace {

QRect ToQRect(const PixelRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

void PaintBackground(QPainter& painter, const ChartLayout& layout, const ChartStyle& style, TColor colour) {
  const QRect all = ToQRect(layout.chart);
  painter.fillRect(all, ToQColor(colour, style));
  // A raised bevel: light above and left, dark below and right.
  painter.setPen(Qt::white);
  painter.drawLine(all.topLeft(), all.topRight());
  painter.drawLine(all.topLeft(), all.bottomLeft());
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(all.bottomLeft(), all.bottomRight());
  painter.drawLine(all.topRight(), all.bottomRight());
}

void PaintLegend(QPainter& painter, const ChartLayout& layout, const ChartStyle& style, const QFontMetrics& metrics) {
  if (layout.legend.Width() <= 0) return;
  const QRect box = ToQRect(layout.legend);
  painter.fillRect(box.translated(kLegendShadow, kLegendShadow), Qt::black);
  painter.fillRect(box, Qt::white);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  for (const LegendEntry& entry : layout.legendEntries) {
    const QColor colour = ToQColor(entry.series->SeriesColor, style);
    const PixelRect& symbol = entry.symbol;
    const int middle = (symbol.top + symbol.bottom) / 2;
    if (const auto* points = dynamic_cast<const TPointSeries*>(entry.series)) {
      painter.setPen(Qt::black);
      painter.setBrush(colour);
      DrawCircle(painter, (symbol.left + symbol.right) / 2, middle, points->HorizSize, points->VertSize);
      painter.setBrush(Qt::NoBrush);
    } else {
      painter.setPen(QPen(colour, 1));
      painter.drawLine(symbol.left, middle, symbol.right, middle);
    }
    painter.setPen(Qt::black);
    painter.drawText(entry.text.x, entry.text.y - metrics.height() / 2 + metrics.ascent(),
                     QString::fromStdString(entry.series->LegendText()));
  }
}

// Grid lines go only at labels strictly inside the axis' range: none on an
// axis from a value to the same value, whose one label stands in the middle.
bool HasGridLine(const AxisTick& tick, const AxisScale& scale) {
  return tick.value > scale.range().minimum && tick.value < scale.range().maximum;
}

void PaintAxes(QPainter& painter, const ChartLayout& layout, const QFontMetrics& metrics, const QColor& text) {
  const PixelRect& plot = layout.plot;
  QPen grid(QColor(128, 128, 128), 1, Qt::DotLine);
  for (const AxisTick& tick : layout.xTicks) {
    if (HasGridLine(tick, layout.x)) {
      painter.setPen(grid);
      painter.drawLine(tick.pixel, plot.top + 1, tick.pixel, plot.bottom - 1);
    }
    painter.setPen(text);
    painter.drawLine(tick.pixel, plot.bottom, tick.pixel, plot.bottom + kTickLength);
    const QString label = QString::fromStdString(tick.label);
    painter.drawText(tick.pixel - metrics.horizontalAdvance(label) / 2, plot.bottom + kTickLength + 2 + metrics.ascent(), label);
  }
  for (const AxisTick& tick : layout.yTicks) {
    if (HasGridLine(tick, layout.y)) {
      painter.setPen(grid);
      painter.drawLine(plot.left + 1, tick.pixel, plot.right - 1, tick.pixel);
    }
    painter.setPen(text);
    painter.drawLine(plot.left - kTickLength, tick.pixel, plot.left, tick.pixel);
    const QString label = QString::fromStdString(tick.label);
    painter.drawText(plot.left - kTickLength - 2 - metrics.horizontalAdvance(label),
                     tick.pixel - metrics.height() / 2 + metrics.ascent(), label);
  }
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(ToQRect(plot).adjusted(0, 0, -1, -1));
}

}  // namespace

QFont ChartFont() {
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

ChartStyle PictureStyle() { return {ChartFont(), QColor(239, 239, 239), Qt::black}; }

QColor ToQColor(TColor colour, const ChartStyle& style) {
  if (colour == clBtnFace) return style.face;
  return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

TextMeasure MeasureWith(const QFont& font) {
  const QFontMetrics metrics(font);
  return {[metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
          metrics.height()};
}

void DrawCircle(QPainter& painter, int x, int y, int horizSize, int vertSize) {
  painter.drawEllipse(QRect(x - horizSize, y - vertSize, 2 * horizSize, 2 * vertSize));
}

void PaintChartFrame(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(style.font);
  const QFontMetrics metrics(style.font);
  PaintBackground(painter, layout, style, model.Color);
  PaintLegend(painter, layout, style, metrics);
  painter.setPen(ToQColor(model.TitleColor, style));
  const QString title = QString::fromStdString(model.TitleText);
  painter.drawText((layout.title.left + layout.title.right + 1 - metrics.horizontalAdvance(title)) / 2,
                   layout.title.top + metrics.ascent(), title);
  PaintAxes(painter, layout, metrics, style.text);
}

QRect SeriesClip(const ChartLayout& layout) { return ToQRect(layout.plot).adjusted(1, 1, -1, -1); }

namespace {

// One circle of the series, drawn once, to be stamped wherever it stands:
// opaque or fully transparent pixels only, so stamping it gives exactly
// what drawing it there would.
QImage CircleStamp(const TPointSeries& series, TColor colour, const ChartStyle& style) {
  const int h = series.HorizSize, v = series.VertSize;
  QImage stamp(2 * h + 1, 2 * v + 1, QImage::Format_ARGB32_Premultiplied);
  stamp.fill(Qt::transparent);
  QPainter painter(&stamp);
  painter.setPen(Qt::black);
  painter.setBrush(ToQColor(series.DrawnColour(colour), style));
  DrawCircle(painter, h, v, h, v);
  painter.end();
  return stamp;
}

}  // namespace

void PaintPointSeries(QPainter& painter, const TPointSeries& series, const ChartLayout& layout, const ChartStyle& style) {
  const QRect clip = SeriesClip(layout);
  const int h = series.HorizSize, v = series.VertSize;
  // One cell per centre from which a circle can reach the clip area. A later
  // circle at the same centre covers an earlier one whatever its colour, so
  // each cell keeps the last point only.
  const int columns = clip.width() + 2 * h, rows = clip.height() + 2 * v;
  if (columns <= 0 || rows <= 0) return;
  struct Last {
    std::uint32_t index;
    TColor colour;
  };
  std::vector<std::int32_t> cellOf(static_cast<std::size_t>(columns) * rows, -1);
  std::vector<Last> lasts;
  std::vector<int> cells;
  std::uint32_t index = 0;
  double lastX = std::numeric_limits<double>::quiet_NaN();
  int column = 0;
  series.points().ForEach([&](double x, double y, TColor colour) {
    if (x != lastX) column = layout.x.ToPixel(x) - (clip.left() - h), lastX = x;  // points come sorted by x
    const int row = layout.y.ToPixel(y) - (clip.top() - v);
    if (column >= 0 && column < columns && row >= 0 && row < rows) {
      std::int32_t& slot = cellOf[static_cast<std::size_t>(row) * columns + column];
      if (slot < 0) {
        slot = static_cast<std::int32_t>(cells.size());
        cells.push_back(row * columns + column);
        lasts.push_back({});
      }
      lasts[slot] = {index, colour};
    }
    ++index;
  });

  std::vector<std::size_t> order(cells.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lasts[a].index < lasts[b].index; });

  std::map<TColor, QImage> stamps;
  const auto stampFor = [&](TColor colour) -> const QImage& {
    auto found = stamps.find(colour);
    if (found == stamps.end()) found = stamps.emplace(colour, CircleStamp(series, colour, style)).first;
    return found->second;
  };

  painter.save();
  painter.setClipRect(clip);
  for (std::size_t i : order) {
    const int column = cells[i] % columns, row = cells[i] / columns;
    painter.drawImage(clip.left() - h + column - h, clip.top() - v + row - v, stampFor(lasts[i].colour));
  }
  painter.restore();
}

void PaintLineSeries(QPainter& painter, const TLineSeries& series, const ChartLayout& layout, const ChartStyle& style) {
  const PointStore& points = series.points();
  painter.save();
  painter.setClipRect(SeriesClip(layout));
  const std::optional<TColor> uniform = points.UniformColour();
  bool started = false;
  QPoint previous;
  if (uniform) {
    // One colour: the strokes inside a pixel column join into one, from the
    // column's lowest to its highest point.
    painter.setPen(QPen(ToQColor(series.DrawnColour(*uniform), style), series.LinePenWidth));
    bool inColumn = false;
    int low = 0, high = 0;
    const auto finishColumn = [&] {
      if (inColumn && low != high) painter.drawLine(previous.x(), low, previous.x(), high);
      inColumn = false;
    };
    double lastX = std::numeric_limits<double>::quiet_NaN();
    int column = 0;
    points.ForEach([&](double x, double y, TColor) {
      if (x != lastX) column = layout.x.ToPixel(x), lastX = x;  // runs of equal x are common
      const QPoint point(column, layout.y.ToPixel(y));
      if (started && point.x() == previous.x()) {
        if (!inColumn) low = high = previous.y(), inColumn = true;
        low = std::min(low, point.y());
        high = std::max(high, point.y());
      } else {
        finishColumn();
        if (started) painter.drawLine(previous, point);
      }
      previous = point;
      started = true;
    });
    finishColumn();
  } else {
    points.ForEach([&](double x, double y, TColor colour) {
      const QPoint point(layout.x.ToPixel(x), layout.y.ToPixel(y));
      if (started && point != previous) {
        painter.setPen(QPen(ToQColor(series.DrawnColour(colour), style), series.LinePenWidth));
        painter.drawLine(previous, point);
      }
      previous = point;
      started = true;
    });
  }
  painter.restore();
}

void PaintChart(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style) {
  PaintChartFrame(painter, model, layout, style);
  if (model.Series1.Active && model.Series1.points().size() > 0) PaintPointSeries(painter, model.Series1, layout, style);
  if (model.Series2.Active && model.Series2.points().size() > 0) PaintLineSeries(painter, model.Series2, layout, style);
}

void PaintChart(QPainter& painter, const ChartModel& model, int width, int height, const ChartStyle& style) {
  PaintChart(painter, model, LayOutChart(model, width, height, MeasureWith(style.font)), style);
}

}  // namespace pairstat::chart
