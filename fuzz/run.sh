#!/usr/bin/env bash
# Runs every fuzz target of BUILD for SECONDS each, seeded from the shipped files, and fails on
# the first crash, leak, sanitizer report or time-out. Corpora and crash files stay in BUILD.
#   fuzz/run.sh BUILD SECONDS
set -euo pipefail
build=$1
seconds=${2:-10}
root="$(cd "$(dirname "$0")/.." && pwd)"
seeds="$root/fuzz/seeds"

# target: seed folders (the first writable one is made in the build folder)
declare -A corpora=(
  [save_record]="$seeds/save_record"
  [preferences]="$seeds/preferences $seeds/save_record"
  [level_catalogue]="$root/assets/TextAsset"
  [prefab]="$root/assets/Levels $root/assets/Persistent $root/assets/Scenes"
  [input_script]="$root/scripts"
  [device_profile]="$root/assets/Devices"
  [animation_clip]="$root/assets/Animations"
)

status=0
for target in save_record preferences level_catalogue prefab input_script device_profile animation_clip; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus" "$build/crashes/$target"
  echo "fuzz: $target for ${seconds}s"
  # shellcheck disable=SC2086  # the seed folders are separate arguments
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=0 -artifact_prefix="$build/crashes/$target/" \
      "$corpus" ${corpora[$target]} >"$build/$target.log" 2>&1; then
    echo "fuzz: $target FAILED; the last lines of $build/$target.log:"
    tail -n 40 "$build/$target.log"
    status=1
  fi
done
exit $status
