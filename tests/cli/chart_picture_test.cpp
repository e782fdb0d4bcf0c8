// The picture code inside the calling process: it draws offscreen and
// leaves the process as it found it.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <vector>

#include "cli/chart_picture.h"

namespace pairstat {
namespace {

// Empty, since the test only needs a function whose address it can recognise.
void RecordingHandler(QtMsgType, const QMessageLogContext&, const QString&) {}

TEST(ChartPicture, LeavesTheEnvironmentAndTheMessageHandlerAsTheyWere) {
  // With xcb named and no display set, Qt could not start on that platform, so a picture comes
  // only if the variable is not followed.
  qputenv("QT_QPA_PLATFORM", "xcb");
  qunsetenv("DISPLAY");
  qunsetenv("WAYLAND_DISPLAY");
  qInstallMessageHandler(RecordingHandler);
  chart::ChartModel chart;
  chart.Series1.AddPoint(1, 2, "", chart::clRed);
  std::vector<PictureFormat> formats = {PictureFormat::Png};
  if (PAIRSTAT_PICTURE_SVG) formats.push_back(PictureFormat::Svg);
  for (const PictureFormat format : formats) {
    const std::string picture = DrawChartPicture(chart, format, 200, 100);
    EXPECT_EQ(picture.substr(0, format == PictureFormat::Png ? 4 : 5), format == PictureFormat::Png ? "\x89PNG" : "<?xml");
    ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
    EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
    // Installing returns the handler in place until then, so putting in the same one reads it
    // without a change.
    EXPECT_EQ(qInstallMessageHandler(RecordingHandler), &RecordingHandler);
  }
  // Null gives Qt's default handler back to later tests.
  qInstallMessageHandler(nullptr);
}

}  // namespace
}  // namespace pairstat
