#include "chart/chart_painter.h"

#include <QFontMetrics>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "chart/series_painter.h"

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

}  // namespace

QImage TransparentImage(QSize size, int devicePixelRatio) {
  QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(devicePixelRatio);
  image.fill(Qt::transparent);
  return image;
}

GridLine::GridLine(QSize size, const QPainter& painter) : size_(size) {
  const qreal ratio = painter.device()->devicePixelRatio();
  if (ratio != std::floor(ratio) || size.isEmpty()) return;
  // A margin holds the pen's reach.
  stamp_ = TransparentImage(size + 2 * QSize(kPenReach, kPenReach), static_cast<int>(ratio));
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

namespace {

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
  for (const AxisTick& tick : layout.xTicks)
    if (HasGridLine(tick, layout.x)) vertical.Draw(painter, QPoint(tick.pixel, plot.top + 1));
  for (const AxisTick& tick : layout.yTicks)
    if (HasGridLine(tick, layout.y)) horizontal.Draw(painter, QPoint(plot.left + 1, tick.pixel));
  painter.setPen(text);
  for (const AxisTick& tick : layout.xTicks) {
    painter.drawLine(tick.pixel, plot.bottom, tick.pixel, plot.bottom + kTickLength);
    const QString label = QString::fromStdString(tick.label);
    painter.drawText(tick.pixel - metrics.horizontalAdvance(label) / 2, plot.bottom + kTickLength + 2 + metrics.ascent(), label);
  }
  for (const AxisTick& tick : layout.yTicks) {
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
  const QString title = QString::fromStdString(model.TitleText);
  painter.drawText((layout.title.left + layout.title.right + 1 - metrics.horizontalAdvance(title)) / 2,
                   layout.title.top + metrics.ascent(), title);
  PaintAxes(painter, layout, metrics, style.text);
}

QRect SeriesClip(const ChartLayout& layout) { return ToQRect(layout.plot).adjusted(1, 1, -1, -1); }

namespace {

FramePicture::Shown ShownBy(const ChartModel& model, const ChartLayout& layout, const ChartStyle& style, qreal ratio) {
  FramePicture::Shown shown{style, ratio, layout.chart, layout.title, layout.legend, layout.plot, {}, {},
                            model.TitleText, model.TitleColor, model.Color, {}};
  for (const AxisTick& tick : layout.xTicks) shown.xTicks.emplace_back(tick.pixel, tick.label, HasGridLine(tick, layout.x));
  for (const AxisTick& tick : layout.yTicks) shown.yTicks.emplace_back(tick.pixel, tick.label, HasGridLine(tick, layout.y));
  for (const LegendEntry& entry : layout.legendEntries) {
    const auto* points = dynamic_cast<const TPointSeries*>(entry.series);
    shown.legendEntries.emplace_back(entry.series->LegendText(), entry.series->SeriesColor, points ? points->HorizSize : 0,
                              points ? points->VertSize : 0);
  }
  return shown;
}

}  // namespace

void FramePicture::Paint(QPainter& painter, const ChartModel& model, const ChartLayout& layout, const ChartStyle& style) {
  const qreal ratio = painter.device()->devicePixelRatio();
  if (ratio != std::floor(ratio)) return PaintChartFrame(painter, model, layout, style);  // no whole device pixels
  Shown shown = ShownBy(model, layout, style, ratio);
  if (picture_.isNull() || !(shown == shown_)) {
    const int r = static_cast<int>(ratio);
    picture_ = QImage(layout.chart.Width() * r, layout.chart.Height() * r, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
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
