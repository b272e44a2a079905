#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) into build/fuzz and runs each for a short, bounded time on its corpus in
# fuzz/corpus/<name>/. A crash, leak, hang or runaway allocation fails the run.
# `--replay`: runs each target once over its corpus, nothing new generated.
# SUITE_FUZZ_DIR names another build folder.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
replay=0
[ "${1:-}" = --replay ] && replay=1
shopt -s nullglob
targets=("$root"/fuzz/*.cpp)
[ ${#targets[@]} -eq 0 ] && exit 0
seconds=${SUITE_FUZZ_SECONDS:-10}
dir=${SUITE_FUZZ_DIR:-$root/build/fuzz}
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DSUITE_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || { echo "fuzz: configure failed" >&2; exit 1; }
fi
cmake --build "$dir" >/dev/null || { cmake --build "$dir"; echo "fuzz: build failed" >&2; exit 1; }
status=0
if [ $replay = 1 ]; then
  echo "== Fuzz corpora replayed =="
else
  echo "== Fuzzing (${seconds}s per target) =="
fi
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  corpus="$root/fuzz/corpus/$name"
  work="$dir/corpus-$name"
  mkdir -p "$work" "$corpus"
  limits=(-rss_limit_mb=512 -malloc_limit_mb=64 -timeout=5 -print_final_stats=0
          -artifact_prefix="$dir/crash-$name-")
  if [ $replay = 1 ]; then
    run=("$dir/bin/fuzz_$name" -runs=0 "${limits[@]}" "$corpus")
  else
    run=("$dir/bin/fuzz_$name" -max_total_time="$seconds" "${limits[@]}" "$work" "$corpus")
  fi
  if "${run[@]}" >"$dir/$name.log" 2>&1; then
    if [ $replay = 1 ]; then
      echo "  fuzz_$name: clean ($(grep -c . <(ls "$corpus")) inputs)"
    else
      echo "  fuzz_$name: clean ($(grep -c . <(ls "$work")) inputs in its working corpus)"
    fi
  else
    echo "  fuzz_$name: FAILED, see $dir/$name.log" >&2
    tail -30 "$dir/$name.log" >&2
    status=1
  fi
done
exit $status
