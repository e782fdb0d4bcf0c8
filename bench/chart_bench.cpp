// The chart at up to a million points, offscreen into a 417 x 457 image,
// single-threaded, with the mix that presses of the plot button produce:
// 50 sample points and 201 line points a press, each press a slightly
// different class member's sample. Qt Charts draws the same points as the
// peer.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <memory>
#include <random>

#include "chart/chart_painter.h"
#include "chart/plot_command.h"
#include "analysis/sample_reader.h"

namespace {

using namespace pairstat;
using namespace pairstat::chart;

constexpr int kWidth = 417, kHeight = 457;

// A session of presses, each on the example sample moved a little, as the
// files of a class differ.
class Session {
 public:
  Session() : random_(1973) {
    OpenSampleFile(example_, PAIRSTAT_EXAMPLE_SAMPLE);
    ReadSample(example_);
  }
  void Press(ChartModel& chart) {
    std::normal_distribution<double> noise(0, 0.5);
    for (int i = 1; i <= SampleSize; ++i) {
      state_.SampleX[i] = example_.SampleX[i] + noise(random_);
      state_.SampleY[i] = example_.SampleY[i] + 20 * noise(random_);
    }
    state_.Estimates.RegA1 = 15.34 + noise(random_);
    state_.Estimates.RegA0 = 51.27 + 10 * noise(random_);
    RunPlotCommand(state_, chart.Series1, chart.Series2);
  }

 private:
  std::mt19937 random_;
  ProgramState example_, state_;
};

void Redraw(const ChartModel& chart, QImage& image, const ChartStyle& style) {
  QPainter painter(&image);
  PaintChart(painter, chart, kWidth, kHeight, style);
}

std::unique_ptr<ChartModel> ChartWithPoints(long points) {
  auto chart = std::make_unique<ChartModel>();
  Session session;
  for (long added = 0; added < points; added += 251) session.Press(*chart);
  return chart;
}

void BM_Redraw(benchmark::State& state) {
  const auto chart = ChartWithPoints(state.range(0));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  const ChartStyle style = PictureStyle();
  for (auto _ : state) Redraw(*chart, image, style);
  state.counters["points"] = static_cast<double>(chart->Series1.points().size() + chart->Series2.points().size());
}
BENCHMARK(BM_Redraw)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_PressAndRedraw(benchmark::State& state) {
  const auto chart = ChartWithPoints(state.range(0));
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  const ChartStyle style = PictureStyle();
  Session session;
  for (auto _ : state) {
    session.Press(*chart);
    Redraw(*chart, image, style);
  }
}
BENCHMARK(BM_PressAndRedraw)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_PressOnly(benchmark::State& state) {
  const auto chart = ChartWithPoints(state.range(0));
  Session session;
  for (auto _ : state) session.Press(*chart);
}
BENCHMARK(BM_PressOnly)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_QtChartsRedraw(benchmark::State& state) {
  const auto points = ChartWithPoints(state.range(0));
  auto* scatter = new QScatterSeries;
  scatter->setMarkerShape(QScatterSeries::MarkerShapeCircle);
  scatter->setMarkerSize(9);
  scatter->setColor(Qt::red);
  scatter->setBorderColor(Qt::black);
  auto* line = new QLineSeries;
  line->setColor(Qt::blue);
  QList<QPointF> scatterPoints, linePoints;
  points->Series1.points().ForEach([&](double x, double y, TColor) { scatterPoints.append({x, y}); });
  points->Series2.points().ForEach([&](double x, double y, TColor) { linePoints.append({x, y}); });
  scatter->replace(scatterPoints);
  line->replace(linePoints);
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setTitle(QStringLiteral("TChart"));
  chart->addSeries(scatter);
  chart->addSeries(line);
  chart->createDefaultAxes();
  QChartView view(chart);
  view.resize(kWidth, kHeight);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    view.render(&painter);
  }
}
BENCHMARK(BM_QtChartsRedraw)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_MemoryPerPoint(benchmark::State& state) {
  double bytesPerPoint = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    const auto chart = ChartWithPoints(state.range(0));
    const std::size_t after = mallinfo2().uordblks;
    const std::size_t stored = chart->Series1.points().size() + chart->Series2.points().size();
    bytesPerPoint = static_cast<double>(after - before) / static_cast<double>(stored);
  }
  state.counters["bytes_per_point"] = bytesPerPoint;
}
BENCHMARK(BM_MemoryPerPoint)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
