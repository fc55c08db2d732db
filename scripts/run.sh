#!/usr/bin/env bash
# `make run`: the game in a desktop window when there is a display, else a
# scripted road through the headless runner. Screenshots go to out/.
set -u
build=${1:-build/release}
out=out
mkdir -p "$out"
# The package's resources when they are there, else the small stand-in
# package that the typical road needs (the train's strips and skeletons).
assets=(--assets assets/standin)
[ -d Resources ] && assets=(--assets Resources)

desktop=$build/apps/desktop/dino_desktop
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$desktop" ]; then
  echo "The game in a window: the mouse is the finger, Escape is the back key, F12 writes a screenshot into $out/"
  "$desktop" --shots "$out" "${assets[@]}"
  exit $?
fi

headless=$build/apps/headless/dino_headless
if [ ! -x "$headless" ]; then
  echo "run: $headless is missing; build first (make run builds it)" >&2
  exit 1
fi
echo "No display: running the typical road headless."
for road in typical demo; do
  err=$("$headless" --road "$road" --log "$out/events.jsonl" --shots "$out" "${assets[@]}" 2>&1 >/dev/null)
  code=$?
  if [ $code -eq 2 ] && [[ "$err" == *"unknown road"* ]]; then
    echo "(no road '$road' yet)"
    continue
  fi
  [ -n "$err" ] && echo "$err"
  if [ $code -eq 0 ]; then
    echo "Road '$road' done: the event log is $out/events.jsonl; screenshots:"
    ls -1 "$out"/*.png 2>/dev/null | sed 's/^/  /'
  fi
  exit $code
done
exit 1
