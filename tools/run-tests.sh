#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
build=${OVANA_BUILD_DIR:-$root/build}
cd "$build"
export MONO_DEBUG=no-gdb-backtrace
ctest --output-on-failure -j "$(nproc)"
