#!/usr/bin/env bash
# Builds the programs and their run directory (not the tests) and starts the main program from
# there (the simulating driver is its default).
set -euo pipefail
cd "$(dirname "$0")/.."
# Configured as test.sh configures build/, so that test.sh afterwards compiles only the tests.
BUILD_TARGET=programs bash scripts/build.sh -DVELTO_WERROR=ON
cd build/bin
exec ./veltozem2 "$@"
