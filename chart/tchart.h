#pragma once
// The chart control: paints its model and turns mouse drags into zoom and
// scroll. Adding points only marks it for repainting. A right click that
// does not move opens its context menu, which copies the chart as a
// picture.

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <optional>

#include "chart/chart_layout.h"
#include "chart/chart_model.h"
#include "chart/chart_painter.h"

class QMenu;

class TChart : public QWidget {
 public:
  explicit TChart(QWidget* parent);

  pairstat::chart::ChartModel model;
  pairstat::chart::TPointSeries& Series1 = model.Series1;
  pairstat::chart::TLineSeries& Series2 = model.Series2;

  pairstat::chart::ChartLayout CurrentLayout() const;

  // The chart at its size in the window and the screen's pixel density,
  // drawn as pairstat-report draws its pictures.
  QImage Picture() const;
  // What the chart shows, in words: points per series, the axis ranges.
  QString Description() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The font and the palette's colours the chart is drawn in.
  pairstat::chart::ChartStyle Style() const;
  void CopyPictureToClipboard() const;
  void ShowContextMenu(const QPoint& globalPosition);

  std::optional<QPoint> rightPressedAt_;  // until the mouse moves
  QMenu* contextMenu_ = nullptr;          // made on first use
  pairstat::chart::TextMeasure measure_;
  pairstat::chart::FramePicture frame_;
  // A repaint is scheduled and has not happened yet: more points need no
  // more update() calls.
  bool repaintPending_ = false;
};
