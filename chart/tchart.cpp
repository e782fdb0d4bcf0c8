#include "chart/tchart.h"

#include <QMouseEvent>
#include <QPainter>

using namespace pairstat::chart;

namespace {

PixelPoint At(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

}  // namespace

TChart::TChart(QWidget* parent) : QWidget(parent) {
  setFont(ChartFont());
  setFocusPolicy(Qt::NoFocus);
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
  if (event->button() == Qt::RightButton && model.AllowPanning) model.View.RightPress(At(event), layout.plot);
}

void TChart::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    model.View.LeftMove(At(event));
    if (model.View.ZoomRectangle()) update();
  }
  if (event->buttons() & Qt::RightButton) {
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
  if (event->button() == Qt::RightButton) model.View.RightRelease();
}
