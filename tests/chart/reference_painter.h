#pragma once
// The chart drawn the plain way: every circle and every segment, one painter
// call each, in index order. The fast painter must give the same picture.

#include <QImage>

#include "chart/chart_model.h"

namespace pairstat::chart::testing {

QImage PaintReference(const ChartModel& model, int width, int height);
QImage PaintFast(const ChartModel& model, int width, int height);
// How many pixels of two images of one size differ.
int DifferingPixels(const QImage& a, const QImage& b);

}  // namespace pairstat::chart::testing
