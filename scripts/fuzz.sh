#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan on) and runs each
# for the given number of seconds (default 30) from its seed corpus; prints
# each target's execution count. Fails when a target finds a fault.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=$top/build-fuzz

# The machine's clang that links libFuzzer with the sanitizers: the default
# clang++ first, then the versioned ones from the newest down.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
compiler=
for candidate in clang++ $(compgen -c clang++- | grep -E '^clang\+\+-[0-9]+$' | sort -t- -k2 -rn | uniq); do
  if command -v "$candidate" >/dev/null &&
     "$candidate" -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
    compiler=$candidate
    break
  fi
done
if [ -z "$compiler" ]; then
  echo "no clang++ here links libFuzzer; install clang and libclang-rt-dev (scripts/setup.sh test)" >&2
  exit 1
fi
CXX=$compiler cmake -S "$top" -B "$build" -DPAIRSTAT_FUZZ=ON -DPAIRSTAT_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
for target in text_to_number number_to_text load_command chart soft_extended; do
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
