// The picture code inside the calling process: it draws offscreen and
// leaves the process as it found it.

#include <gtest/gtest.h>

#include <QSvgRenderer>
#include <QtGlobal>

#include <cstdlib>

#include "cli/chart_picture.h"

namespace pairstat {
namespace {

void RecordingHandler(QtMsgType, const QMessageLogContext&, const QString&) {}

TEST(ChartPicture, LeavesTheEnvironmentAndTheMessageHandlerAsTheyWere) {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  qInstallMessageHandler(RecordingHandler);
  chart::ChartModel chart;
  chart.Series1.AddPoint(1, 2, "", chart::clRed);
  for (const PictureFormat format : {PictureFormat::Png, PictureFormat::Svg}) {
    const std::string picture = DrawChartPicture(chart, format, 200, 100);
    EXPECT_EQ(picture.substr(0, format == PictureFormat::Png ? 4 : 5), format == PictureFormat::Png ? "\x89PNG" : "<?xml");
    ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
    EXPECT_EQ(qInstallMessageHandler(RecordingHandler), &RecordingHandler);
  }
  qInstallMessageHandler(nullptr);
}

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
