#!/usr/bin/env bash
# Runs every test up to ROUNDS times (default 20) with twice as many parallel jobs as cores and
# stops a test at its first failure: a test that fails now and then under load shows up here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
rounds=${ROUNDS:-20}
ctest --test-dir build --output-on-failure --repeat until-fail:"$rounds" -j"$(( 2 * $(nproc) ))"
