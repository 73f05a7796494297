#!/usr/bin/env bash
# Installs what is missing, builds the programs it runs (the viewer, the
# self-viewing stub it copies and dislink; scripts/test.sh builds the rest),
# and opens the bundled sample file in the viewer.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
qm_install_run_deps

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_REQUIRE_UI=ON >/dev/null
cmake --build build -j "$(qm_jobs)" --target quillomar qmse dislink qm_manual

if [ ! -x build/bin/quillomar ]; then
  echo "The viewer is not built yet: the core libraries and tools are ready in build/."
  exit 0
fi
exec build/bin/quillomar "$PWD/samples/tarnwick.ged"
