#!/usr/bin/env bash
# Builds the programs and their run directory (not the tests) and starts the main program from
# there (the simulating driver is its default).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TARGET=programs bash scripts/build.sh
cd build/bin
exec ./veltozem2 "$@"
