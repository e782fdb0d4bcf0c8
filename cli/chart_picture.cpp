#include "cli/chart_picture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <new>
#include <stdexcept>

#include "chart/chart_painter.h"
#include "cli/svg_picture.h"

namespace pairstat {

namespace {

void Paint(QPaintDevice& device, const chart::ChartModel& chart, int width, int height) {
  QPainter painter(&device);
  chart::PaintChart(painter, chart, width, height, chart::PictureStyle());
}

// Qt's own notices would only clutter the tool's standard error: while
// drawing, only fatal messages are shown. The handler before is put back.
class QuietQt {
 public:
  QuietQt()
      : previous_(qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
          if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
        })) {}
  ~QuietQt() { qInstallMessageHandler(previous_); }
  QuietQt(const QuietQt&) = delete;
  QuietQt& operator=(const QuietQt&) = delete;

 private:
  QtMessageHandler previous_;
};

// Text needs a GUI application. Its platform needs no display (the build
// names it: offscreen, or minimal with the system's fonts); it is chosen on
// the application's own command line, which wins over QT_QPA_PLATFORM, so
// the environment stays as it was.
class DisplaylessApplication {
 public:
  DisplaylessApplication() : application_(argc_, argv_) {}

 private:
  char name_[16] = "pairstat-report";
  char option_[10] = "-platform";
  char platform_[32] = PAIRSTAT_PICTURE_PLATFORM;
  char* argv_[4] = {name_, option_, platform_, nullptr};
  int argc_ = 3;
  QGuiApplication application_;
};

QByteArray Drawing(const chart::ChartModel& chart, PictureFormat format, int width, int height) {
  const auto paint = [&](QPaintDevice& device) { Paint(device, chart, width, height); };
  if (format == PictureFormat::Svg) return SvgPicture(width, height, paint);
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) throw std::bad_alloc();
  paint(image);
  QBuffer drawing;
  drawing.open(QIODevice::WriteOnly);
  if (!image.save(&drawing, "PNG")) throw std::runtime_error("cannot encode the picture as PNG");
  return drawing.data();
}

}  // namespace

std::string DrawChartPicture(const chart::ChartModel& chart, PictureFormat format, int width, int height) {
  const QuietQt quiet;
  const DisplaylessApplication application;
  const QByteArray bytes = Drawing(chart, format, width, height);
  return bytes.toStdString();
}

}  // namespace pairstat
