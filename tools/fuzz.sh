#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) into build/fuzz and runs each for a short, bounded time on its corpus in
# fuzz/corpus/<name>/. A crash, leak, hang or runaway allocation fails the run.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
targets=("$root"/fuzz/*.cpp)
[ ${#targets[@]} -eq 0 ] && exit 0
seconds=${SUITE_FUZZ_SECONDS:-10}
dir="$root/build/fuzz"
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DSUITE_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || { echo "fuzz: configure failed" >&2; exit 1; }
fi
cmake --build "$dir" >/dev/null || { cmake --build "$dir"; echo "fuzz: build failed" >&2; exit 1; }
status=0
echo "== Fuzzing (${seconds}s per target) =="
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  corpus="$root/fuzz/corpus/$name"
  work="$dir/corpus-$name"
  mkdir -p "$work" "$corpus"
  if "$dir/bin/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=64 \
      -timeout=5 -print_final_stats=0 -artifact_prefix="$dir/crash-$name-" \
      "$work" "$corpus" >"$dir/$name.log" 2>&1; then
    echo "  fuzz_$name: clean ($(grep -c . <(ls "$work")) inputs in its working corpus)"
  else
    echo "  fuzz_$name: FAILED, see $dir/$name.log" >&2
    tail -30 "$dir/$name.log" >&2
    status=1
  fi
done
exit $status
