#!/usr/bin/env bash
# Starts the game in a window, or, on a machine without a display, plays a short headless demo
# (scripts/new-player-walk.txt) and writes a screenshot every half second to out/demo/.
set -euo pipefail
build="${1:-build}"
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/reelhand"
fi
out="out/demo"
echo "No display found: playing a short headless demo instead; screenshots go to $out/"
mkdir -p "$out"
rm -f "$out"/frame_*.png
exec "$build/reelhand" --headless --frames 2520 --input scripts/new-player-walk.txt --ads fill --screenshot-every 30 --out "$out"
