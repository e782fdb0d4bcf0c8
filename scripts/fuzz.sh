#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan on) and runs each
# for the given number of seconds (default 30) from its seed corpus; prints
# each target's execution count. Fails when a target finds a fault.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=$top/build-fuzz
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DPAIRSTAT_FUZZ=ON -DPAIRSTAT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
for target in text_to_number number_to_text load_command chart; do
  # New inputs go to a scratch copy, so the committed seeds stay as they are.
  work=$(mktemp -d)
  cp "$top/fuzz/corpus/$target/"* "$work/"
  log=$work/log
  if ! "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
       -artifact_prefix="$build/${target}-" "$work" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz target $target failed; the input is in $build" >&2
    exit 1
  fi
  runs=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | awk '{print $1}' | tr -d '#')
  echo "$target: $runs executions in $seconds s"
  rm -rf "$work"
done
