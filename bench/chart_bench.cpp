// The chart against QCustomPlot and Qt Charts, side by side in one run, on
// the same scenes: 10^3 to 10^7 points made by presses of the plot button
// (50 sample points and 201 line points a press, each press a slightly
// different class member's sample), drawn by a shown 417 x 457 widget on the
// offscreen platform, single-threaded.
//
// Each peer is set up as its users would set it up for speed and for the
// same picture: red circles of 9 pixels with a black outline and a blue line,
// no antialiasing, title and legend. Operations, each timed alone:
//   redraw   a repaint from the stored points
//   press    the 251 additions of one press and the repaint
//   zoom     into a 40 x 40 pixel rectangle in the middle of the plot area
//   scroll   one step of a right-button drag in the zoomed view
//   restore  back to the automatic view
// After each operation's runs its picture is grabbed and its red and blue
// pixels counted (a picture without them fails the benchmark); with
// PAIRSTAT_BENCH_PICTURES set to a folder, the pictures are saved there.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <qcustomplot.h>

#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "analysis/sample_reader.h"
#include "chart/plot_command.h"
#include "chart/tchart.h"

namespace {

using namespace pairstat;
using namespace pairstat::chart;

constexpr int kWidth = 417, kHeight = 457;
constexpr int kZoomSide = 40;
constexpr int kScrollStep = 6;  // pixels of one mouse move while dragging
constexpr long kSizes[] = {1'000, 10'000, 100'000, 1'000'000, 10'000'000};
// Qt Charts needs seconds a repaint and gigabytes beyond this.
constexpr long kLargestQtChartsScene = 100'000;

struct PressPoints {
  std::vector<Point> sample, line;
};

// A session of presses, each on the example sample moved a little, as the
// files of a class differ.
class Session {
 public:
  Session() : random_(1973) {
    OpenSampleFile(example_, PAIRSTAT_EXAMPLE_SAMPLE);
    ReadSample(example_);
  }
  // One press of the plot button into the two series.
  void Press(TPointSeries& Series1, TLineSeries& Series2) {
    Vary();
    RunPlotCommand(state_, Series1, Series2);
  }
  // The points the next press adds, in the order it adds them.
  PressPoints NextPress() {
    Vary();
    ChartModel scratch;
    RunPlotCommand(state_, scratch.Series1, scratch.Series2);
    PressPoints press;
    for (int i = 1; i <= SampleSize; ++i)
      press.sample.push_back({static_cast<double>(state_.SampleX[i]), static_cast<double>(state_.SampleY[i])});
    scratch.Series2.points().ForEach([&](double x, double y, TColor) { press.line.push_back({x, y}); });
    return press;
  }

 private:
  void Vary() {
    std::normal_distribution<double> noise(0, 0.5);
    for (int i = 1; i <= SampleSize; ++i) {
      state_.SampleX[i] = example_.SampleX[i] + noise(random_);
      state_.SampleY[i] = example_.SampleY[i] + 20 * noise(random_);
    }
    state_.Estimates.RegA1 = 15.34 + noise(random_);
    state_.Estimates.RegA0 = 51.27 + 10 * noise(random_);
  }

  std::mt19937 random_;
  ProgramState example_, state_;
};

std::vector<Point> PointsOf(const TChartSeries& series) {
  std::vector<Point> points;
  points.reserve(series.points().size());
  series.points().ForEach([&](double x, double y, TColor) { points.push_back({x, y}); });
  return points;
}

// What every peer does, on one scene. A repaint paints the shown widget
// into an image of its size, as its paint event would paint the window.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Add(const PressPoints& press) = 0;
  virtual void Repaint() = 0;
  virtual void Zoom() = 0;
  virtual void Scroll(int dx, int dy) = 0;
  virtual void Restore() = 0;
  const QImage& Picture() const { return picture_; }

 protected:
  void Paint(QWidget& widget) { widget.render(&picture_); }

 private:
  QImage picture_{kWidth, kHeight, QImage::Format_RGB32};
};

class OurChart : public Peer {
 public:
  explicit OurChart(TChart& chart) : chart_(chart) {}
  void Add(const PressPoints& press) override {
    for (const Point& p : press.sample) chart_.Series1.AddPoint(p.x, p.y, "", clRed);
    for (const Point& p : press.line) chart_.Series2.AddPoint(p.x, p.y, "", clBlue);
  }
  void Repaint() override { Paint(chart_); }
  void Zoom() override { Drag(-kZoomSide / 2, kZoomSide / 2); }
  void Scroll(int dx, int dy) override {
    const ChartLayout layout = chart_.CurrentLayout();
    const PixelPoint middle = Middle(layout);
    chart_.model.View.RightPress(middle, layout.plot);
    chart_.model.View.RightMove({middle.x + dx, middle.y + dy}, layout.plot, layout.x, layout.y);
    chart_.model.View.RightRelease();
  }
  void Restore() override { Drag(kZoomSide / 2, -kZoomSide / 2); }

 private:
  static PixelPoint Middle(const ChartLayout& layout) {
    return {(layout.plot.left + layout.plot.right) / 2, (layout.plot.top + layout.plot.bottom) / 2};
  }
  // A left drag through the middle, from -half to +half pixels each way.
  void Drag(int fromHalf, int toHalf) {
    const ChartLayout layout = chart_.CurrentLayout();
    const PixelPoint middle = Middle(layout);
    chart_.model.View.LeftPress({middle.x + fromHalf, middle.y + fromHalf}, layout.plot);
    chart_.model.View.LeftRelease({middle.x + toHalf, middle.y + toHalf}, layout.x, layout.y);
  }
  TChart& chart_;
};

// QCustomPlot as the fast way of its documentation: a graph without line
// and with circles, a line graph without circles, adaptive sampling (its
// default), fast polylines, nothing antialiased, immediate replots.
class CustomPlot : public Peer {
 public:
  CustomPlot(const TChartSeries& Series1, const TChartSeries& Series2) {
    plot_.resize(kWidth, kHeight);
    plot_.setNotAntialiasedElements(QCP::aeAll);
    plot_.setPlottingHint(QCP::phFastPolylines, true);
    plot_.plotLayout()->insertRow(0);
    plot_.plotLayout()->addElement(0, 0, new QCPTextElement(&plot_, QStringLiteral("TChart"), ChartFont()));
    plot_.legend->setVisible(true);
    sample_ = plot_.addGraph();
    sample_->setName(QStringLiteral("Series1"));
    sample_->setLineStyle(QCPGraph::lsNone);
    sample_->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::black), QBrush(Qt::red), 9));
    line_ = plot_.addGraph();
    line_->setName(QStringLiteral("Series2"));
    line_->setPen(QPen(Qt::blue));
    Fill(sample_, PointsOf(Series1));
    Fill(line_, PointsOf(Series2));
    plot_.rescaleAxes();
    plot_.show();
    QCoreApplication::processEvents();
  }
  // A press's points in one call per graph, which merges them in.
  void Add(const PressPoints& press) override {
    Append(sample_, press.sample);
    Append(line_, press.line);
    plot_.rescaleAxes();
  }
  // The replot draws the layers into the plot's buffer, the paint event
  // copies that.
  void Repaint() override {
    plot_.replot(QCustomPlot::rpQueuedRefresh);
    Paint(plot_);
  }
  void Zoom() override {
    const QRect area = plot_.axisRect()->rect();
    const QPoint middle = area.center();
    const int half = kZoomSide / 2;
    plot_.xAxis->setRange(plot_.xAxis->pixelToCoord(middle.x() - half), plot_.xAxis->pixelToCoord(middle.x() + half));
    plot_.yAxis->setRange(plot_.yAxis->pixelToCoord(middle.y() + half), plot_.yAxis->pixelToCoord(middle.y() - half));
  }
  void Scroll(int dx, int dy) override {
    plot_.xAxis->moveRange(plot_.xAxis->pixelToCoord(0) - plot_.xAxis->pixelToCoord(dx));
    plot_.yAxis->moveRange(plot_.yAxis->pixelToCoord(0) - plot_.yAxis->pixelToCoord(dy));
  }
  void Restore() override { plot_.rescaleAxes(); }

 private:
  static void Append(QCPGraph* graph, const std::vector<Point>& points) {
    QVector<double> keys, values;
    for (const Point& p : points) keys.append(p.x), values.append(p.y);
    graph->addData(keys, values);
  }
  static void Fill(QCPGraph* graph, const std::vector<Point>& points) {
    QVector<QCPGraphData> data;
    data.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points) data.append(QCPGraphData(p.x, p.y));
    graph->data()->set(data, true);
  }
  QCustomPlot plot_;
  QCPGraph* sample_;
  QCPGraph* line_;
};

// Qt Charts set up fairly: the view shown and laid out at the size, no
// animation, a press's points merged in order of x (a line series draws in
// its order) and the series replaced once, the axes set to the points'
// ranges as the chart does not follow them itself.
class QtCharts : public Peer {
 public:
  QtCharts(const TChartSeries& Series1, const TChartSeries& Series2) {
    scatter_ = new QScatterSeries;
    scatter_->setName(QStringLiteral("Series1"));
    scatter_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    scatter_->setMarkerSize(9);
    scatter_->setColor(Qt::red);
    scatter_->setBorderColor(Qt::black);
    line_ = new QLineSeries;
    line_->setName(QStringLiteral("Series2"));
    line_->setColor(Qt::blue);
    Fill(scatter_, Series1);
    Fill(line_, Series2);
    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setTitle(QStringLiteral("TChart"));
    chart_->addSeries(scatter_);
    chart_->addSeries(line_);
    chart_->createDefaultAxes();
    view_ = std::make_unique<QChartView>(chart_);
    view_->setRenderHint(QPainter::Antialiasing, false);
    view_->resize(kWidth, kHeight);
    view_->show();
    FitAxes();
    QCoreApplication::processEvents();  // the layout requests
    // The first render, a warm-up that lays out the scene's items, comes
    // from PeerOf.
  }
  void Add(const PressPoints& press) override {
    Merge(scatter_, press.sample);
    Merge(line_, press.line);
    FitAxes();
  }
  void Repaint() override { Paint(*view_); }
  void Zoom() override {
    const QRectF area = chart_->plotArea();
    const QPointF middle = area.center();
    chart_->zoomIn(QRectF(middle.x() - kZoomSide / 2, middle.y() - kZoomSide / 2, kZoomSide, kZoomSide));
  }
  void Scroll(int dx, int dy) override { chart_->scroll(-dx, dy); }
  void Restore() override {
    chart_->zoomReset();
    FitAxes();
  }

 private:
  static void Fill(QXYSeries* series, const TChartSeries& from) {
    QList<QPointF> points;
    for (const Point& p : PointsOf(from)) points.append({p.x, p.y});
    series->replace(points);
  }
  static void Merge(QXYSeries* series, std::vector<Point> added) {
    std::stable_sort(added.begin(), added.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    const QList<QPointF> old = series->points();
    QList<QPointF> merged;
    merged.reserve(old.size() + static_cast<qsizetype>(added.size()));
    auto next = added.begin();
    for (const QPointF& p : old) {
      for (; next != added.end() && next->x < p.x(); ++next) merged.append({next->x, next->y});
      merged.append(p);
    }
    for (; next != added.end(); ++next) merged.append({next->x, next->y});
    series->replace(merged);
  }
  void FitAxes() {
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (const QXYSeries* series : {static_cast<QXYSeries*>(scatter_), static_cast<QXYSeries*>(line_)}) {
      if (series->count() == 0) continue;
      minX = std::min(minX, series->at(0).x());
      maxX = std::max(maxX, series->at(series->count() - 1).x());
      for (int i = 0; i < series->count(); ++i) {
        minY = std::min(minY, series->at(i).y());
        maxY = std::max(maxY, series->at(i).y());
      }
    }
    chart_->axes(Qt::Horizontal).front()->setRange(minX, maxX);
    chart_->axes(Qt::Vertical).front()->setRange(minY, maxY);
  }
  QScatterSeries* scatter_;
  QLineSeries* line_;
  QChart* chart_;
  std::unique_ptr<QChartView> view_;
};

// The scene of one size; each peer is set up on it when first asked for.
struct Scene {
  long size = 0;
  long added = 0;  // by presses since it was made
  std::unique_ptr<TChart> chart;
  std::unique_ptr<Peer> ours, customPlot, qtCharts;
  Session session;
};

std::unique_ptr<Scene> currentScene;

// The scene of size points; made again when asked for a fresh one.
Scene& SceneOf(long size, bool fresh = false) {
  // The widgets go before the application object does.
  static const bool cleanUp = (qAddPostRoutine([] { currentScene.reset(); }), true);
  (void)cleanUp;
  if (currentScene && currentScene->size == size && !fresh) return *currentScene;
  currentScene.reset();
  currentScene = std::make_unique<Scene>();
  currentScene->size = size;
  currentScene->chart = std::make_unique<TChart>(nullptr);
  currentScene->chart->resize(kWidth, kHeight);
  for (long added = 0; added < size; added += 251) currentScene->session.Press(currentScene->chart->Series1, currentScene->chart->Series2);
  currentScene->chart->show();
  QCoreApplication::processEvents();
  return *currentScene;
}

using PeerOfScene = std::unique_ptr<Peer> Scene::*;

// The peer on the scene, set up on its points and painted once before any
// paint of it is timed.
Peer& PeerOf(Scene& scene, PeerOfScene which) {
  std::unique_ptr<Peer>& peer = scene.*which;
  if (peer) return *peer;
  if (which == &Scene::ours) peer = std::make_unique<OurChart>(*scene.chart);
  else if (which == &Scene::customPlot) peer = std::make_unique<CustomPlot>(scene.chart->Series1, scene.chart->Series2);
  else peer = std::make_unique<QtCharts>(scene.chart->Series1, scene.chart->Series2);
  peer->Repaint();
  return *peer;
}

// The pixels of pure red and pure blue, the colours of the points only.
void CountPoints(benchmark::State& state, Peer& peer, const std::string& name, bool mustShowBoth) {
  const QImage& picture = peer.Picture();
  long red = 0, blue = 0;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      red += (line[x] & 0xFFFFFF) == 0xFF0000;
      blue += (line[x] & 0xFFFFFF) == 0x0000FF;
    }
  }
  state.counters["red_px"] = static_cast<double>(red);
  state.counters["blue_px"] = static_cast<double>(blue);
  if (const char* folder = std::getenv("PAIRSTAT_BENCH_PICTURES")) {
    std::string file = name;
    std::replace(file.begin(), file.end(), '/', '_');
    picture.save(QString::fromStdString(std::string(folder) + "/" + file + ".png"));
  }
  if (mustShowBoth && (red == 0 || blue == 0)) state.SkipWithError("the picture lacks the points");
}

using Clock = std::chrono::steady_clock;

// Runs setup untimed and operation timed, once an iteration.
void TimeEach(benchmark::State& state, const std::function<void()>& setup, const std::function<void()>& operation) {
  for (auto _ : state) {
    setup();
    const auto start = Clock::now();
    operation();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}

enum class Operation { Redraw, Press, Zoom, Scroll, Restore };

void RunOperation(benchmark::State& state, const std::string& name, long size, PeerOfScene which,
                  Operation operation) {
  Peer& peer = PeerOf(SceneOf(size), which);
  const auto nothing = [] {};
  switch (operation) {
    case Operation::Redraw:
      TimeEach(state, nothing, [&] { peer.Repaint(); });
      break;
    case Operation::Press: {
      // Presses grow the scene: it is made again before it grows by more
      // than a hundredth, so a press at 10^3 points stays one at 10^3.
      PressPoints press;
      Peer* pressed = &peer;
      TimeEach(state, [&] {
        if (100 * (SceneOf(size).added + 251) > size) pressed = &PeerOf(SceneOf(size, true), which);
        press = SceneOf(size).session.NextPress();
        SceneOf(size).added += 251;
      }, [&] {
        pressed->Add(press);
        pressed->Repaint();
      });
      CountPoints(state, *pressed, name, true);
      return;
    }
    case Operation::Zoom:
      TimeEach(state, [&] { peer.Restore(); }, [&] {
        peer.Zoom();
        peer.Repaint();
      });
      break;
    case Operation::Scroll: {
      peer.Zoom();
      int direction = 1;
      TimeEach(state, [&] { direction = -direction; }, [&] {
        peer.Scroll(direction * kScrollStep, direction * kScrollStep);
        peer.Repaint();
      });
      break;
    }
    case Operation::Restore:
      TimeEach(state, [&] { peer.Zoom(); }, [&] {
        peer.Restore();
        peer.Repaint();
      });
      break;
  }
  CountPoints(state, peer, name, operation != Operation::Zoom && operation != Operation::Scroll);
  peer.Restore();
  peer.Repaint();
}

// The time to make a scene by presses into our chart, and the heap it takes
// per point.
void BuildOurs(benchmark::State& state, long size) {
  double bytesPerPoint = 0;
  for (auto _ : state) {
    Session session;
    const std::size_t before = mallinfo2().uordblks;
    ChartModel model;
    for (long added = 0; added < size; added += 251) session.Press(model.Series1, model.Series2);
    const std::size_t after = mallinfo2().uordblks;
    const std::size_t stored = model.Series1.points().size() + model.Series2.points().size();
    bytesPerPoint = static_cast<double>(after - before) / static_cast<double>(stored);
  }
  state.counters["bytes_per_point"] = bytesPerPoint;
}

void RegisterAll() {
  const std::pair<const char*, PeerOfScene> peers[] = {
      {"ours", &Scene::ours}, {"qcustomplot", &Scene::customPlot}, {"qtcharts", &Scene::qtCharts}};
  // Presses last: they change the scene.
  const std::pair<const char*, Operation> operations[] = {{"redraw", Operation::Redraw},
                                                          {"zoom", Operation::Zoom},
                                                          {"scroll", Operation::Scroll},
                                                          {"restore", Operation::Restore},
                                                          {"press", Operation::Press}};
  for (const long size : kSizes) {
    benchmark::RegisterBenchmark(("build/ours/" + std::to_string(size)).c_str(), BuildOurs, size)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const auto& [operationName, operation] : operations) {
      for (const auto& [peerName, member] : peers) {
        if (member == &Scene::qtCharts && size > kLargestQtChartsScene) continue;
        const std::string name = std::string(operationName) + "/" + peerName + "/" + std::to_string(size);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [name, size, member, operation](benchmark::State& state) {
                                       RunOperation(state, name, size, member, operation);
                                     })
            ->UseManualTime()
            ->MinTime(0.3)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
}

const bool registered = (RegisterAll(), true);

}  // namespace
