#include "cli/chart_picture.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

#include "chart/chart_painter.h"

namespace pairstat {

namespace {

bool EndsWith(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[text.size() - ending.size() + i])) != ending[i]) return false;
  return true;
}

void Paint(QPaintDevice& device, const chart::ChartModel& chart, int width, int height) {
  QPainter painter(&device);
  chart::PaintChart(painter, chart, width, height, chart::PictureStyle());
}

}  // namespace

bool PictureFormatOf(const std::string& fileName, PictureFormat& format) {
  if (EndsWith(fileName, ".png")) return format = PictureFormat::Png, true;
  if (EndsWith(fileName, ".svg")) return format = PictureFormat::Svg, true;
  return false;
}

bool WriteChartPicture(const chart::ChartModel& chart, const std::string& fileName, PictureFormat format,
                       int width, int height) {
  // Text needs a GUI application; the offscreen platform needs no display.
  // Qt's own notices would only clutter the tool's standard error.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  static int argc = 1;
  static char name[] = "pairstat-report";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);

  const QString path = QString::fromLocal8Bit(fileName.c_str());
  if (format == PictureFormat::Png) {
    QImage image(width, height, QImage::Format_RGB32);
    Paint(image, chart, width, height);
    return image.save(path, "PNG");
  }
  // Drawn into memory first: the generator reports no write errors itself.
  QBuffer drawing;
  QSvgGenerator svg;
  svg.setOutputDevice(&drawing);
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  svg.setTitle(QStringLiteral("pairstat chart"));
  Paint(svg, chart, width, height);
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(drawing.data()) == drawing.size() &&
         file.flush();
}

}  // namespace pairstat
