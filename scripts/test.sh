#!/usr/bin/env bash
# Builds with warnings as errors and runs every test headless, then each fuzz harness for a few
# seconds; ends with CTest's summary, and fails when either the tests or the fuzzing failed.
set -euo pipefail
cd "$(dirname "$0")/.."
# run.sh configures build/ the same way: neither compiles what the other built again.
bash scripts/build.sh -DVELTO_WERROR=ON
export QT_QPA_PLATFORM=offscreen
log=$(mktemp)
trap 'rm -f "$log"' EXIT
tests=0
ctest --test-dir build --output-on-failure -j"$(nproc)" 2>&1 | tee "$log" || tests=$?
fuzzing=0
bash scripts/fuzz.sh || fuzzing=$?
echo
sed -n '/tests passed, /,$p' "$log"
[ "$tests" -eq 0 ] && [ "$fuzzing" -eq 0 ]
