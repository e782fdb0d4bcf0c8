#pragma once
// The chart drawn the plain way: every circle and every segment, one painter
// call each, in index order. The fast painter must give the same picture.

#include <QImage>

#include "chart/chart_model.h"
#include "chart/chart_painter.h"

namespace pairstat::chart::testing {

// At width x height logical pixels, on an image of devicePixelRatio device
// pixels to each of them (1.5 too, as on a screen scaled by 150 per cent).
QImage PaintReference(const ChartModel& model, int width, int height, qreal devicePixelRatio = 1);
// The fast way, its frame from frame when one is given.
QImage PaintFast(const ChartModel& model, int width, int height, qreal devicePixelRatio = 1,
                 FramePicture* frame = nullptr);
// How many pixels of two images of one size differ.
int DifferingPixels(const QImage& a, const QImage& b);

}  // namespace pairstat::chart::testing
