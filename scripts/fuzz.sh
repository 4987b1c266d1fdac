#!/usr/bin/env bash
# Builds the fuzz harnesses with clang into build-fuzz/ and runs each for FUZZ_SECONDS
# (default 4) on its seed inputs in tests/fuzz/corpus/<name>/. A crash, a hang or a sanitizer
# finding fails; its input is kept in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds=${FUZZ_SECONDS:-4}
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz --target velto_fuzzers -j"$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What a harness leaves in the temporary folder when it crashes or is stopped goes with the run,
# and so do the folders of the windows that harnesses build: none of the user's own is touched.
export TMPDIR="$work"
export HOME="$work/home"
export XDG_DATA_HOME="$HOME/data" XDG_CONFIG_HOME="$HOME/config" XDG_CACHE_HOME="$HOME/cache"
export XDG_STATE_HOME="$HOME/state" XDG_RUNTIME_DIR="$HOME/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p build-fuzz/crashes
export QT_QPA_PLATFORM=offscreen
# Qt keeps its one-time caches until exit; leaks are not what the harnesses look for.
export ASAN_OPTIONS=detect_leaks=0
failed=()
for harness in build-fuzz/fuzz/fuzz_*; do
  name=$(basename "$harness")
  name=${name#fuzz_}
  [ -f "tests/fuzz/fuzz_$name.cpp" ] || continue
  corpus=("$work/$name")
  mkdir -p "$work/$name"
  [ -d "tests/fuzz/corpus/$name" ] && corpus+=("tests/fuzz/corpus/$name")
  if "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build-fuzz/crashes/$name-" "${corpus[@]}" >"$work/$name.log" 2>&1; then
    echo "fuzz $name: ok ($(grep -o 'Done [0-9]* runs' "$work/$name.log" || echo 'ran'))"
  else
    echo "fuzz $name: FAILED"
    tail -40 "$work/$name.log"
    failed+=("$name")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}"
  exit 1
fi
