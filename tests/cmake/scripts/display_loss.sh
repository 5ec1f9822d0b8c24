#!/usr/bin/env bash
# The X server goes away under a windowed run: the reader must still write its save game (two steps in)
# and end with a log line, instead of Xlib ending it first.
# Usage: display_loss.sh FOLIO COMIC SCENE WORK
set -euo pipefail
folio=$1 comic=$2 scene=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n1 "$work/display")
printf '30 key down right\n31 key up right\n60 key down right\n61 key up right\n' >"$work/input"
DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$folio" run "$comic" --scene "$scene" --data-dir "$work/data" \
  --input "$work/input" --trace "$work/trace.jsonl" >"$work/folio.log" 2>&1 &
reader=$!
# Past both steps (a page at rest runs no frames, so wait for the frame, not for lines), then the display goes.
for _ in $(seq 600); do
  [ -f "$work/trace.jsonl" ] && grep -q '"frame":9[0-9],' "$work/trace.jsonl" && break
  kill -0 "$reader" 2>/dev/null || break
  sleep 0.1
done
kill "$xvfb"
rc=0
wait "$reader" || rc=$?
fail() { echo "display loss: $*"; cat "$work/folio.log"; exit 1; }
[ "$rc" -eq 1 ] || fail "the reader exited $rc, not 1"
grep -q "the display went away" "$work/folio.log" || fail "no line says the display went away"
save=$work/data/Saves/SaveGame.brume
[ -f "$save" ] || fail "no save game was written"
# Two steps were taken; on a busy machine the chapter's own timed advance may have taken one more before
# the display went.
base64 -d "$save" | grep -Eq '"globalTimelineIndex": ([2-9]|[1-9][0-9]),' ||
  fail "the save does not hold step 2 or later: $(base64 -d "$save")"
echo "display loss: saved two or more steps in and ended"
