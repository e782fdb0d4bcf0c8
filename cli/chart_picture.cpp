#include "cli/chart_picture.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cstdio>
#include <new>
#include <stdexcept>

#include "chart/chart_painter.h"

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

// Text needs a GUI application. The offscreen platform needs no display;
// it is chosen on the application's own command line, which wins over
// QT_QPA_PLATFORM, so the environment stays as it was.
class OffscreenApplication {
 public:
  OffscreenApplication() : application_(argc_, argv_) {}

 private:
  char name_[16] = "pairstat-report";
  char option_[10] = "-platform";
  char platform_[10] = "offscreen";
  char* argv_[4] = {name_, option_, platform_, nullptr};
  int argc_ = 3;
  QGuiApplication application_;
};

// QSvgGenerator states the size in millimetres at its resolution, which
// viewers turn back into pixels at a resolution of their own; the picture
// is meant to be the pixels asked for, so its <svg> element says those.
QByteArray WithSizeInPixels(const QByteArray& svg, int width, int height) {
  const qsizetype start = svg.indexOf("<svg");
  const qsizetype end = start < 0 ? -1 : svg.indexOf('>', start);
  if (end < 0) throw std::runtime_error("the SVG picture has no <svg> element");
  QString element = QString::fromUtf8(svg.mid(start, end - start));
  element.remove(QRegularExpression(QStringLiteral("\\s(width|height)=\"[^\"]*\"")));
  element.insert(4, QStringLiteral(" width=\"%1\" height=\"%2\"").arg(width).arg(height));
  return svg.left(start) + element.toUtf8() + svg.mid(end);
}

QByteArray Drawing(const chart::ChartModel& chart, PictureFormat format, int width, int height) {
  QBuffer drawing;
  drawing.open(QIODevice::WriteOnly);
  if (format == PictureFormat::Png) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) throw std::bad_alloc();
    Paint(image, chart, width, height);
    if (!image.save(&drawing, "PNG")) throw std::runtime_error("cannot encode the picture as PNG");
  } else {
    QSvgGenerator svg;
    svg.setOutputDevice(&drawing);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setTitle(QStringLiteral("pairstat chart"));
    Paint(svg, chart, width, height);
    return WithSizeInPixels(drawing.data(), width, height);
  }
  return drawing.data();
}

}  // namespace

std::string DrawChartPicture(const chart::ChartModel& chart, PictureFormat format, int width, int height) {
  const QuietQt quiet;
  const OffscreenApplication application;
  const QByteArray bytes = Drawing(chart, format, width, height);
  return bytes.toStdString();
}

}  // namespace pairstat
