#!/usr/bin/env bash
# Builds with warnings as errors and runs every test headless, then the tables of lost links
# (CTest label "lostlink") once more under the sanitizers in build-sanitize/, built for them
# alone, then each fuzz harness for a few seconds; ends with CTest's summaries, and fails when
# the tests, the sanitized tables or the fuzzing failed.
set -euo pipefail
cd "$(dirname "$0")/.."
# run.sh configures build/ the same way: neither compiles what the other built again.
bash scripts/build.sh -DVELTO_WERROR=ON
export QT_QPA_PLATFORM=offscreen
log=$(mktemp)
sanitizedLog=$(mktemp)
trap 'rm -f "$log" "$sanitizedLog"' EXIT
tests=0
ctest --test-dir build --output-on-failure -j"$(nproc)" 2>&1 | tee "$log" || tests=$?
sanitized=0
{
  BUILD_TARGET=lostlink_tests bash scripts/build.sh -DVELTO_SANITIZE=ON &&
    ctest --test-dir build-sanitize -L lostlink --output-on-failure -j"$(nproc)"
} 2>&1 | tee "$sanitizedLog" || sanitized=$?
fuzzing=0
bash scripts/fuzz.sh || fuzzing=$?
echo
echo "Under the sanitizers:"
sed -n '/tests passed, /,$p' "$sanitizedLog"
echo
sed -n '/tests passed, /,$p' "$log"
[ "$tests" -eq 0 ] && [ "$sanitized" -eq 0 ] && [ "$fuzzing" -eq 0 ]
