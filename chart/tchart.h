#pragma once
// The chart control: paints its model and turns mouse drags into zoom and
// scroll. Adding points only marks it for repainting.

#include <QWidget>

#include "chart/chart_layout.h"
#include "chart/chart_model.h"
#include "chart/chart_painter.h"

class TChart : public QWidget {
 public:
  explicit TChart(QWidget* parent);

  pairstat::chart::ChartModel model;
  pairstat::chart::TPointSeries& Series1 = model.Series1;
  pairstat::chart::TLineSeries& Series2 = model.Series2;

  pairstat::chart::ChartLayout CurrentLayout() const;
  pairstat::chart::ChartStyle Style() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  pairstat::chart::TextMeasure measure_;
  pairstat::chart::FramePicture frame_;
  // A repaint is scheduled and has not happened yet: more points need no
  // more update() calls.
  bool repaintPending_ = false;
};
