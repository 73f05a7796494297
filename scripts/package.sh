#!/usr/bin/env bash
# Makes the Debian package build/quillomar_<version>_amd64.deb: installs what
# is missing, builds only what the package holds, and packs it. Install it
# with   sudo apt install ./build/quillomar_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
qm_install_package_deps

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_REQUIRE_UI=ON >/dev/null
cmake --build build -j "$(qm_jobs)" --target qm_installed
(cd build && cpack -G DEB >/dev/null)
ls build/quillomar_*.deb
