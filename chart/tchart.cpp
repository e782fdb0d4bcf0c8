#include "chart/tchart.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "chart/chart_description.h"

using namespace pairstat::chart;

namespace {

PixelPoint At(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

// Screen readers learn that this is a chart and, on request, what it shows
// at that moment.
class ChartAccessible : public QAccessibleWidget {
 public:
  explicit ChartAccessible(TChart* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Description) return static_cast<const TChart*>(widget())->Description();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* AccessibleChart(const QString&, QObject* object) {
  auto* chart = dynamic_cast<TChart*>(object);
  return chart != nullptr ? new ChartAccessible(chart) : nullptr;
}

}  // namespace

TChart::TChart(QWidget* parent) : QWidget(parent) {
  [[maybe_unused]] static const bool accessible = [] {
    QAccessible::installFactory(AccessibleChart);
    return true;
  }();
  setFont(ChartFont());
  setFocusPolicy(Qt::NoFocus);
  setContextMenuPolicy(Qt::PreventContextMenu);  // the right button scrolls; its menu comes on release
  setAttribute(Qt::WA_OpaquePaintEvent);
  measure_ = MeasureWith(font());
  model.SetInvalidate([this] {
    if (repaintPending_) return;
    repaintPending_ = true;
    update();
  });
}

ChartStyle TChart::Style() const {
  return {font(), palette().color(QPalette::Button), palette().color(QPalette::WindowText)};
}

ChartLayout TChart::CurrentLayout() const { return LayOutChart(model, width(), height(), measure_); }

void TChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) measure_ = MeasureWith(font());
  QWidget::changeEvent(event);
}

QImage TChart::Picture() const {
  const qreal ratio = devicePixelRatioF();
  QImage image(size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  PaintChart(painter, model, width(), height(), Style());
  painter.end();
  return image;
}

void TChart::CopyPictureToClipboard() const { QGuiApplication::clipboard()->setImage(Picture()); }

QString TChart::Description() const {
  const ChartLayout layout = CurrentLayout();
  return QString::fromStdString(DescribeChart(model, layout.x.range(), layout.y.range()));
}

void TChart::ShowContextMenu(const QPoint& globalPosition) {
  if (contextMenu_ == nullptr) {
    contextMenu_ = new QMenu(this);
    contextMenu_->addAction(QString::fromUtf8("Копировать изображение"), this, [this] { CopyPictureToClipboard(); });
  }
  contextMenu_->popup(globalPosition);
}

void TChart::paintEvent(QPaintEvent*) {
  repaintPending_ = false;
  QPainter painter(this);
  PaintChart(painter, model, CurrentLayout(), Style(), &frame_);
  if (const auto zoom = model.View.ZoomRectangle()) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(zoom->left, zoom->top, zoom->right - zoom->left, zoom->bottom - zoom->top);
  }
}

void TChart::mousePressEvent(QMouseEvent* event) {
  const ChartLayout layout = CurrentLayout();
  if (event->button() == Qt::LeftButton && model.AllowZoom) model.View.LeftPress(At(event), layout.plot);
  if (event->button() == Qt::RightButton) {
    rightPressedAt_ = event->position().toPoint();
    if (model.AllowPanning) model.View.RightPress(At(event), layout.plot);
  }
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    model.View.LeftMove(At(event));
    if (model.View.ZoomRectangle()) update();
  }
  if (event->buttons() & Qt::RightButton) {
    if (rightPressedAt_ != event->position().toPoint()) rightPressedAt_.reset();
    const ChartLayout layout = CurrentLayout();
    if (model.View.RightMove(At(event), layout.plot, layout.x, layout.y)) update();
  }
}

void TChart::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const ChartLayout layout = CurrentLayout();
    model.View.LeftRelease(At(event), layout.x, layout.y);
    update();
  }
  if (event->button() == Qt::RightButton) {
    model.View.RightRelease();
    if (rightPressedAt_ == event->position().toPoint()) ShowContextMenu(event->globalPosition().toPoint());
    rightPressedAt_.reset();
  }
}
