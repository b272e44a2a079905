#!/usr/bin/env bash
# Runs every benchmark briefly and prints its figures and ratios (no pass/fail: speed
# goals are read from the figures, never asserted in tests).
set -u
bin="$(cd "$(dirname "$0")/.." && pwd)/build/bin"
shopt -s nullglob
benches=("$bin"/bench_*)
[ ${#benches[@]} -eq 0 ] && exit 0
echo "== Benchmarks =="
for b in "${benches[@]}"; do
  echo "-- $(basename "$b")"
  "$b" --benchmark_min_time=0.05 2>&1 | grep -v -E '^(\*\*\*|WARNING|Run on|CPU Caches|  L[123]|Load Average)' \
    || echo "   (failed: $(basename "$b"))"
done
exit 0
