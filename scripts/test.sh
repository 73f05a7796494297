#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: once in a
# plain build and once, user interface included, under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
qm_install_test_deps

export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_REQUIRE_UI=ON >/dev/null
cmake --build build -j "$(qm_jobs)"
ctest --test-dir build --output-on-failure -j "$(qm_jobs)" --timeout 600

cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_REQUIRE_UI=ON -DQM_SHARED_LAYERS=ON >/dev/null
cmake --build build-san -j "$(qm_jobs)"
# Qt's own event loop, not GLib's: the leak checker's tracer crashes over the
# per-thread state GLib's loop keeps in a worker thread (seen with a list
# report saved as JPEG); the plain build above runs with GLib's loop.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 QT_NO_GLIB=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan-system.supp" \
  ctest --test-dir build-san --output-on-failure -j "$(qm_jobs)" --timeout 1200

# Each fuzz harness for a short bounded time (skipped without clang and libFuzzer).
scripts/fuzz.sh 24
