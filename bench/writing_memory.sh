#!/usr/bin/env bash
# Memory of the writing drill at 1920x1080, real binary under Xvfb: resident
# (RSS) and private (USS: Private_* of smaps_rollup) memory on the cover with
# a writing set chosen (the drill built ahead), and after the first reading.
#   bench/writing_memory.sh PROGRAM_DIR [RUNS]
set -uo pipefail
prog=${1:?program folder}; runs=${2:-7}
source "$(dirname "$0")/../tests/e2e/lib/common.sh"
set +e
strokes=/usr/lib/python3/dist-packages/kanjidraw/data.json
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
rss() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }
uss() { awk '/^Private_/ { s += $2 } END { print s }' "/proc/$1/smaps_rollup"; }
scale() { awk -v v="$1" -v f="$2" 'BEGIN { p = v * f; r = int(p); d = p - r; if (d > 0.5 || (d == 0.5 && r % 2 == 1)) r++; print r }'; }
first_row() {
  convert "$E2E_TMP/shot.png" -crop "1x80+$1+0" +repage -depth 8 txt:- |
    sed -n 's/^0,\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2,\3,\4/p' |
    awk -v want="$2" '$1 > 0 && $2 == want && prev != want { print $1; found = 1; exit } { prev = $2 } END { exit !found }'
}
one_run() {
  e2e_start 1920x1080 "$prog"
  rm -f "$E2E_DIR"/*.ka4
  { printf '9\r\n'; for i in 1 2 3 4 5 6 7 8 9 10; do printf '"きをうえる","木",1,1\r\n'; done; } |
    iconv -f UTF-8 -t CP932 >"$E2E_DIR/き.ka4"
  e2e_launch
  local cover='ふでまる。　４年 Ver 1.31' top f
  e2e_wait_window "$cover" >/dev/null
  e2e_press かきかた --window "$cover" --role 'check box'
  e2e_wait_for かきかた --window "$cover" --role 'check box' --checked
  e2e_press き.ka4 --window "$cover" --role 'list item'
  sleep 2
  local cover_rss cover_uss
  cover_rss=$(rss "$E2E_APP_PID"); cover_uss=$(uss "$E2E_APP_PID")
  e2e_press 'がくしゅうをはじめる' --window "$cover" --enabled
  e2e_wait_window 'ペンギンノート　４年' >/dev/null
  sleep 0.5
  import -window root "$E2E_TMP/shot.png"
  top=$(first_row 5 192,255,192) || e2e_fail "drill not found"
  f=$(awk 'BEGIN { print 1920 / 1016 }')
  local pad_left pad_top
  pad_left=$(scale 400 "$f"); pad_top=$((top + $(scale 180 "$f")))
  python3 - "$strokes" $((pad_left + 100)) $((pad_top + 40)) <<'PY' | while read -r cmd; do eval "$cmd"; done
import json, sys
model = next(g["木"] for g in json.load(open(sys.argv[1])).values() if "木" in g)
left, top = int(sys.argv[2]), int(sys.argv[3])
for x1, y1, x2, y2 in model:
    at = lambda t: (round(left + (x1 + (x2 - x1) * t) * 500 / 256), round(top + (y1 + (y2 - y1) * t) * 500 / 256))
    print("xdotool mousemove %d %d mousedown 1" % at(0))
    for i in range(1, 11):
        print("xdotool mousemove %d %d; sleep 0.02" % at(i / 10))
    print("xdotool mouseup 1; sleep 0.1")
PY
  e2e_click "$(scale 200 "$f")" $((top + $(scale 615 "$f")))
  sleep 1.5
  [ -n "${SMAPS:-}" ] && cp "/proc/$E2E_APP_PID/smaps" "$SMAPS"
  local after_rss after_uss words
  after_rss=$(rss "$E2E_APP_PID"); after_uss=$(uss "$E2E_APP_PID")
  # the verdict line's dark blue, below the model answer: the reading was made
  import -window root "$E2E_TMP/shot.png"
  words=$(convert "$E2E_TMP/shot.png" -crop "$(scale 400 "$f")x$(scale 100 "$f")+0+$((top + $(scale 480 "$f")))" +repage \
    -depth 8 txt:- | grep -c "(0,0,160)" || true)
  [ "$words" -gt 20 ] || echo "no verdict shown" >&2
  echo "$cover_rss $cover_uss $after_rss $after_uss"
  e2e_cleanup
  trap - EXIT
}
results=$(for ((r = 0; r < runs; r++)); do ( one_run ) | tail -n 1; done)
stat() {  # column: median and p90 (nearest rank) in MiB
  echo "$results" | awk -v c="$1" '{ print $c }' | sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    p = v[int(0.9 * NR + 0.999999)]; printf "median %.1f MiB, p90 %.1f MiB", m / 1024, p / 1024 }'
}
[ -n "${RAW:-}" ] && echo "$results"
echo "runs: $(echo "$results" | wc -l)"
echo "cover, writing set chosen: RSS $(stat 1); USS $(stat 2)"
echo "after the first reading:   RSS $(stat 3); USS $(stat 4)"
