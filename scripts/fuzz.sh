#!/usr/bin/env bash
# Builds the fuzz harnesses of tests/fuzz with clang's libFuzzer and runs each
# for a bounded time over seed corpora made now from tests/fixtures, samples
# and tests/data. A finding (crash, sanitizer report, leak, timeout)
# fails the run and leaves its reproducer in build-fuzz/findings/.
# Usage: scripts/fuzz.sh [SECONDS per harness, default 300]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}

if ! command -v clang++ >/dev/null 2>&1 ||
   ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  echo "fuzz: clang or libFuzzer (libclang-rt-14-dev) missing: skipped"
  exit 0
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DQM_FUZZ=ON >/dev/null
harnesses=(gedcom archive trailer date condition paf tmg text)
cmake --build build-fuzz -j "$jobs" --target make-fuzz-seeds "${harnesses[@]/#/fuzz-}"

work=$(mktemp -d "${TMPDIR:-/tmp}/qmfuzz-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(
  find tests/fixtures samples tests/data -type f \( -iname '*.ged' -o -iname '*.sub' \) -print0 2>/dev/null | sort -z)
build-fuzz/tests/fuzz/make-fuzz-seeds "$work/seeds" "${files[@]}"

mkdir -p build-fuzz/findings
status=0
for h in "${harnesses[@]}"; do
  mkdir -p "$work/corpus-$h"
  max_len=65536
  extra=()
  [ "$h" = gedcom ] && max_len=16384
  # One text of a record (a name, a place, a note's line).
  [ "$h" = text ] && max_len=4096
  # A PAF database is about 100 KB at the least (its page tables).
  [ "$h" = paf ] && max_len=262144
  # A TMG table is a few KB: new inputs may be as long as the seeds at once
  # (by default the fuzzer's inputs start at a few bytes and grow slowly).
  [ "$h" = tmg ] && extra=(-len_control=0)
  echo "fuzz-$h: ${seconds} s"
  # -seed fixes the order of the mutations, so a run can be repeated.
  if ! ASAN_OPTIONS=detect_leaks=1 build-fuzz/tests/fuzz/fuzz-"$h" "$work/corpus-$h" "$work/seeds/$h" \
      -max_total_time="$seconds" -seed=1 -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 "${extra[@]}" \
      -artifact_prefix="build-fuzz/findings/$h-" -print_final_stats=1 2>"$work/$h.log"; then
    status=1
    tail -60 "$work/$h.log"
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)|Done [0-9]+ runs" "$work/$h.log" || true
done
exit $status
