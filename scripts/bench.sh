#!/usr/bin/env bash
# Builds pairstat and runs its benchmarks; the start-up benchmark needs an X
# server and starts an Xvfb of its own when $DISPLAY is unset.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" bench
"$top/scripts/build.sh" "$top/build" -DPAIRSTAT_BUILD_BENCHMARKS=ON
bench=$top/build/bench
# Start-up takes tens of milliseconds; on a busy machine the scheduler's
# noise is larger than that. Where allowed (root), the X server and the
# starts run under real-time scheduling, ahead of everything else.
realtime=()
chrt -f 10 true 2>/dev/null && realtime=(chrt -f 10)
if [ -z "${DISPLAY:-}" ]; then
  "${realtime[@]}" Xvfb :97 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  trap 'kill $!' EXIT
  export DISPLAY=:97
  sleep 1
fi
echo "== start-up, 15 starts each, alternating, in the C locale and (with Qt's translations loaded) in Russian"
for locale in C.UTF-8 ru_RU.UTF-8; do
  LANG=$locale LC_ALL=$locale "${realtime[@]}" "$bench/startup_bench" 15 "$top/build/app/pairstat" "$bench/plain_window" 2>/dev/null
done
echo "== load into a filled memo"
"$bench/memo_load_bench" --benchmark_min_time=0.5 2>/dev/null
echo "== the load command in the x87 long double and in the software extended type"
for load in load_bench load_bench_soft; do
  "$bench/$load" --benchmark_min_time=1 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null
done
echo "== pairstat-report start-up on the example, against /bin/true"
(cd "$top/examples" && hyperfine -N --warmup 20 --runs 500 "$top/build/cli/pairstat-report data.txt" /bin/true)
echo "== pairstat-report --table on 10^4 and 10^5 files, against a Python 3 loop, an R script and xargs -0 cat"
python3 "$top/bench/table_bench.py" "$top/build/cli/pairstat-report"
echo "== chart, QCustomPlot and Qt Charts on the same scenes of 10^3 to 10^7 points"
# The pictures of the last runs go to build/bench/pictures, to look at.
mkdir -p "$bench/pictures"
PAIRSTAT_BENCH_PICTURES=$bench/pictures "$bench/chart_bench" --benchmark_repetitions=3 \
  --benchmark_out="$bench/chart_bench.json" --benchmark_out_format=json 2>/dev/null >/dev/null
python3 "$top/bench/chart_table.py" "$bench/chart_bench.json"
