#!/usr/bin/env bash
# `make run`: the game in a desktop window when there is a display, else the
# typical road through the headless runner; `make run ROAD=NAME` plays the
# road roads/NAME.road headless (display or not). The event log and the
# screenshots go to out/.
#
#     scripts/run.sh [BUILD_DIR [ROAD]]
set -u
build=${1:-build/release}
road=${2:-}
out=out
mkdir -p "$out"
# The package's resources when they are there; else the runners use the
# stand-in package (assets/standin), which the headless runner finds itself.
assets=()
[ -d Resources ] && assets=(--assets Resources)

desktop=$build/apps/desktop/dino_desktop
if [ -z "$road" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$desktop" ]; then
  [ ${#assets[@]} -eq 0 ] && assets=(--assets assets/standin)
  echo "The game in a window: the mouse is the finger, Escape is the back key, F12 writes a screenshot into $out/"
  "$desktop" --shots "$out" "${assets[@]}"
  exit $?
fi

headless=$build/apps/headless/dino_headless
if [ ! -x "$headless" ]; then
  echo "run: $headless is missing; build first (make run builds it)" >&2
  exit 1
fi
if [ -z "$road" ]; then
  road=typical
  echo "No display: playing the typical road headless."
fi
"$headless" --road "$road" --log "$out/events.jsonl" --shots "$out" "${assets[@]}" >/dev/null
code=$?
case $code in
  0) echo "Road '$road' done: the event log is $out/events.jsonl; screenshots:" ;;
  3) echo "Road '$road' did not reach its end (above: the line where it stalled); the event log is $out/events.jsonl; screenshots:" >&2 ;;
  *) echo "Road '$road' did not run (exit code $code)" >&2; exit $code ;;
esac
# The runner logs each picture it writes.
sed -n 's/^.*"text":"Headless: shot \(.*\)"}$/  \1/p' "$out/events.jsonl"
exit $code
