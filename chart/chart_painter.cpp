#include "chart/chart_painter.h"

#include <QFontMetrics>
#include <memory>
#include <unordered_map>

#include "chart/series_painter.h"

namespace pairstat::chart {

namespace {

QPoint ToQPoint(PixelPoint p) { return QPoint(p.x, p.y); }

// A text with its box's top left corner where the layout put it.
void DrawText(QPainter& painter, const QFontMetrics& metrics, const TextBox& box, const std::string& text) {
  painter.drawText(box.corner.x, box.corner.y + metrics.ascent(), QString::fromStdString(text));
}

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
  painter.fillRect(ToQRect(layout.legendShadow), Qt::black);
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
    DrawText(painter, metrics, entry.text, entry.series->LegendText());
  }
}

// Grid lines go only at labels strictly inside the axis' range: none on an
// axis from a value to the same value, whose one label stands in the middle.
bool HasGridLine(const AxisTick& tick, const AxisScale& scale) {
  return tick.value > scale.range().minimum && tick.value < scale.range().maximum;
}

void PaintAxes(QPainter& painter, const ChartLayout& layout, const QFontMetrics& metrics, const QColor& text) {
  const PixelRect& plot = layout.plot;
  // The grid first (the x lines before the y lines, which cross them): it
  // lies inside the plot area, apart from the ticks and labels.
  const GridLine vertical(QSize(1, plot.Height() - 2), painter), horizontal(QSize(plot.Width() - 2, 1), painter);
  for (const PlacedTick& tick : layout.xTicks)
    if (HasGridLine(tick, layout.x)) vertical.Draw(painter, QPoint(tick.pixel, plot.top + 1));
  for (const PlacedTick& tick : layout.yTicks)
    if (HasGridLine(tick, layout.y)) horizontal.Draw(painter, QPoint(plot.left + 1, tick.pixel));
  painter.setPen(text);
  for (const auto* ticks : {&layout.xTicks, &layout.yTicks}) {
    for (const PlacedTick& tick : *ticks) {
      painter.drawLine(ToQPoint(tick.markFrom), ToQPoint(tick.markTo));
      DrawText(painter, metrics, tick.labelBox, tick.label);
    }
  }
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(ToQRect(plot).adjusted(0, 0, -1, -1));
}

FramePicture::Shown ShownBy(const ChartModel& model, const ChartLayout& layout, const ChartStyle& style, int ratio) {
  FramePicture::Shown shown{style, ratio, layout.chart, layout.legend, layout.plot, layout.title, {}, {},
                            model.TitleText, model.TitleColor, model.Color, {}};
  for (const PlacedTick& tick : layout.xTicks) shown.xTicks.emplace_back(tick.pixel, tick.label, HasGridLine(tick, layout.x));
  for (const PlacedTick& tick : layout.yTicks) shown.yTicks.emplace_back(tick.pixel, tick.label, HasGridLine(tick, layout.y));
  for (const LegendEntry& entry : layout.legendEntries) {
    const auto* points = dynamic_cast<const TPointSeries*>(entry.series);
    shown.legendEntries.emplace_back(entry.series->LegendText(), entry.series->SeriesColor, points ? points->HorizSize : 0,
                                     points ? points->VertSize : 0);
  }
  return shown;
}

}  // namespace

GridLine::GridLine(QSize size, const QPainter& painter) : size_(size) {
  const std::optional<int> ratio = WholeDeviceRatio(painter);
  if (!ratio || size.isEmpty()) return;
  // A margin holds the pen's reach.
  stamp_ = TransparentImage(size + 2 * QSize(kPenReach, kPenReach), *ratio);
  QPainter line(&stamp_);
  DrawLine(line, QPoint(kPenReach, kPenReach));
}

void GridLine::Draw(QPainter& painter, QPoint start) const {
  if (stamp_.isNull()) return DrawLine(painter, start);
  painter.drawImage(start - QPoint(kPenReach, kPenReach), stamp_);
}

void GridLine::DrawLine(QPainter& painter, QPoint start) const {
  if (size_.isEmpty()) return;
  painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
  painter.drawLine(start, start + QPoint(size_.width() - 1, size_.height() - 1));
}

TextMeasure MeasureWith(const QFont& font) {
  // Choosing the ticks measures the same labels again and again.
  constexpr std::size_t kMostRemembered = 4096;
  const QFontMetrics metrics(font);
  auto widths = std::make_shared<std::unordered_map<std::string, int>>();
  return {[metrics, widths](const std::string& text) {
            if (const auto known = widths->find(text); known != widths->end()) return known->second;
            if (widths->size() >= kMostRemembered) widths->clear();
            const int width = metrics.horizontalAdvance(QString::fromStdString(text));
            widths->emplace(text, width);
            return width;
          },
          metrics.height()};
}

void PaintChartFrame(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(style.font);
  const QFontMetrics metrics(style.font);
  PaintBackground(painter, layout, style, model.Color);
  PaintLegend(painter, layout, style, metrics);
  painter.setPen(ToQColor(model.TitleColor, style));
  DrawText(painter, metrics, layout.title, model.TitleText);
  PaintAxes(painter, layout, metrics, style.text);
}

void FramePicture::Paint(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style) {
  const std::optional<int> ratio = WholeDeviceRatio(painter);
  if (!ratio) return PaintChartFrame(painter, model, layout, style);  // a picture would fall between device pixels
  Shown shown = ShownBy(model, layout, style, *ratio);
  if (picture_.isNull() || !(shown == shown_)) {
    picture_ = QImage(layout.chart.Width() * *ratio, layout.chart.Height() * *ratio, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(*ratio);
    QPainter frame(&picture_);
    frame.translate(-layout.chart.left, -layout.chart.top);
    PaintChartFrame(frame, model, layout, style);
    shown_ = std::move(shown);
  }
  painter.drawImage(QPoint(layout.chart.left, layout.chart.top), picture_);
}

void PaintChart(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style,
                FramePicture* frame) {
  if (frame) frame->Paint(painter, model, layout, style);
  else PaintChartFrame(painter, model, layout, style);
  if (model.Series1.Active && model.Series1.points().size() > 0) PaintPointSeries(painter, model.Series1, layout, style);
  if (model.Series2.Active && model.Series2.points().size() > 0) PaintLineSeries(painter, model.Series2, layout, style);
}

void PaintChart(QPainter& painter, const ChartModel& model, int width, int height, const ChartStyle& style) {
  PaintChart(painter, model, LayOutChart(model, width, height, MeasureWith(style.font)), style);
}

}  // namespace pairstat::chart
