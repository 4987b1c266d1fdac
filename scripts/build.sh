#!/usr/bin/env bash
# Installs what is missing, configures and builds into build/ (run directory build/bin).
# A sanitizer build (-DVELTO_SANITIZE=ON) goes into build-sanitize/ instead. The arguments go to
# the configure step; BUILD_TARGET picks what is built (default: everything, tests included).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=build
for arg in "$@"; do
  [ "$arg" = "-DVELTO_SANITIZE=ON" ] && build_dir=build-sanitize
done
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build_dir" --target "${BUILD_TARGET:-all}" -j"$(nproc)"
