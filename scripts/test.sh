#!/usr/bin/env bash
# Builds and runs every test headless, then each fuzz harness for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/fuzz.sh
