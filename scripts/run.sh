#!/usr/bin/env bash
# Builds and starts the main program from its run directory (the simulating driver is its default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/bin
exec ./veltozem2 "$@"
