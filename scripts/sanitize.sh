#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitize/ and runs every
# test there; any finding fails its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DVELTO_SANITIZE=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-sanitize --output-on-failure -j"$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))"
