// The picture in SVG, where the build has Qt SVG.

#include <gtest/gtest.h>

#include <QSvgRenderer>

#include <string>

#include "cli/chart_picture.h"

namespace pairstat {
namespace {

// Read back by Qt's SVG renderer, the picture is as many pixels as asked for
// (unitless lengths are pixels), and its drawing fills exactly that.
TEST(ChartPicture, SvgStatesItsSizeInPixels) {
  chart::ChartModel chart;
  chart.Series1.AddPoint(1, 2, "", chart::clRed);
  for (const QSize size : {QSize(417, 457), QSize(800, 600), QSize(31, 7)}) {
    const std::string svg = DrawChartPicture(chart, PictureFormat::Svg, size.width(), size.height());
    const std::string element = svg.substr(svg.find("<svg"), svg.find('>', svg.find("<svg")) - svg.find("<svg"));
    const std::string stated = "width=\"" + std::to_string(size.width()) + "\" height=\"" + std::to_string(size.height()) + '"';
    EXPECT_NE(element.find(stated), std::string::npos) << element;
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), size);
    EXPECT_EQ(renderer.viewBox(), QRect(QPoint(0, 0), size));
  }
}

}  // namespace
}  // namespace pairstat
