#!/usr/bin/env bash
# Runs part <part> of <parts> of a QtTest program: every <parts>-th of its test functions,
# beginning with the <part>-th, so that a long program runs as several CTest tests.
set -euo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 <program> <part> <parts>" >&2
  exit 2
fi
program=$1
part=$2
parts=$3
listed=$("$program" -functions)
mapfile -t functions < <(sed -n 's/()$//p' <<<"$listed")
selected=()
for i in "${!functions[@]}"; do
  if [ $((i % parts)) -eq $((part - 1)) ]; then
    selected+=("${functions[$i]}")
  fi
done
# Without names the program would run every function.
if [ ${#selected[@]} -eq 0 ]; then
  echo "part $part of $parts of $program has no test function" >&2
  exit 2
fi
exec "$program" "${selected[@]}"
