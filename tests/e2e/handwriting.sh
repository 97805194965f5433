#!/usr/bin/env bash
# The writing drill reads a kanji drawn with the mouse: 木 drawn from its model
# strokes (first two swapped) gets the ring round ○, the order line and the
# stroke marked on the model answer; 土 drawn for 木 gets neither. The
# recognizer is not loaded while the cover screen is up. Then かきじゅん shows
# 木's strokes one by one over the pad, stops again when pressed once more,
# and leaves the pad by itself once it has ended.
source "$(dirname "$0")/lib/common.sh"
model=/usr/share/tegaki/models/zinnia/handwriting-ja.model
strokes=/usr/lib/python3/dist-packages/kanjidraw/data.json
if [ ! -f "$model" ] || [ ! -f "$strokes" ] || [ ! -f "$1/libfudemaru_reader.so" ]; then
  echo "recognizer or stroke data not installed: skipped"; exit 0
fi
e2e_start 1024x768 "$1"
# one set of ten times the same kanji, alone in the problem folder
rm -f "$E2E_DIR"/*.ka4
{
  printf '9\r\n'
  for i in 1 2 3 4 5 6 7 8 9 10; do printf '"きをうえる","木",1,1\r\n'; done
} | iconv -f UTF-8 -t CP932 >"$E2E_DIR/き.ka4"
e2e_launch
e2e_wait_window 'ふでまる。　４年 Ver 1.31' >/dev/null
sleep 0.5
grep -q fudemaru_reader "/proc/$E2E_APP_PID/maps" && e2e_fail "recognizer loaded before the drill"
echo "resident on the cover screen: $(awk '/VmRSS/ { print $2, $3 }' "/proc/$E2E_APP_PID/status")"

shot=$E2E_TMP/shot.png
grab() { import -window root "$shot"; }
pixel() { convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | sed -n '2s/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1,\2,\3/p'; }
# count R,G,B pixels in the rectangle W H X Y of the last grab
count() { convert "$shot" -crop "$1x$2+$3+$4" +repage -depth 8 txt:- | grep -c "($5)" || true; }
first_row() {
  local x=$1 want=$2 column
  column=$(convert "$shot" -crop "1x80+$x+0" +repage -depth 8 txt:- |
    sed -n 's/^0,\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2,\3,\4/p')
  echo "$column" | awk -v want="$want" '$1 > 0 && $2 == want && prev != want { print $1; found = 1; exit } { prev = $2 } END { exit !found }'
}
scale() { awk -v v="$1" -v f="$2" 'BEGIN { p = v * f; r = int(p); d = p - r; if (d > 0.5 || (d == 0.5 && r % 2 == 1)) r++; print r }'; }

grab
top=$(first_row 400 255,255,128) || e2e_fail "cover screen ground not found"
f=$(awk 'BEGIN { print 1024 / 800 }')
e2e_click "$(scale 75 "$f")" $((top + $(scale 75 "$f")))
e2e_click "$(scale 160 "$f")" $((top + $(scale 112 "$f")))
e2e_click "$(scale 400 "$f")" $((top + $(scale 475 "$f")))

e2e_wait_window 'ペンギンノート　４年' >/dev/null
sleep 0.5
grab
top=$(first_row 5 192,255,192) || e2e_fail "writing drill ground not found"
f=$(awk 'BEGIN { print 1024 / 1016 }')
pad_left=$(scale 400 "$f"); pad_top=$((top + $(scale 180 "$f")))

# draw KANJI's model strokes in the ORDER given (1-based), in a 300-pixel box of the pad
draw() {
  local kanji=$1 order=$2
  python3 - "$strokes" "$kanji" "$order" $((pad_left + 100)) $((pad_top + 40)) <<'EOF' | while read -r cmd; do eval "$cmd"; done
import json, sys
data, kanji, order, left, top = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
model = next(g[kanji] for g in json.load(open(data)).values() if kanji in g)
for k in order.split(","):
    x1, y1, x2, y2 = model[int(k) - 1]
    at = lambda t: (round(left + (x1 + (x2 - x1) * t) * 300 / 256), round(top + (y1 + (y2 - y1) * t) * 300 / 256))
    print("xdotool mousemove %d %d mousedown 1" % at(0))
    for i in range(1, 11):
        print("xdotool mousemove %d %d; sleep 0.03" % at(i / 10))
    print("xdotool mouseup 1; sleep 0.1")
EOF
}
check_button() { e2e_click $(( $(scale 200 "$f") )) $((top + $(scale 615 "$f"))); sleep 0.5; }
next_button() { e2e_click $(( $(scale 775 "$f") )) $((top + $(scale 615 "$f"))); sleep 0.5; }
# the ring round ○ (330,580,70,70), the model answer (0,180,400,300), the verdict (0,480,400,100)
ring() { count $(scale 110 "$f") $(scale 110 "$f") $(scale 310 "$f") $((top + $(scale 560 "$f"))) 255,128,0; }
marker() { count $(scale 400 "$f") $(scale 300 "$f") 0 $((top + $(scale 180 "$f"))) 0,64,255; }
words() { count $(scale 400 "$f") $(scale 100 "$f") 0 $((top + $(scale 480 "$f"))) 0,0,160; }

draw 木 2,1,3,4
check_button
grab
e2e_shot handwriting_read.png
grep -q fudemaru_reader "/proc/$E2E_APP_PID/maps" || e2e_fail "recognizer not loaded in the drill"
echo "resident after the first reading: $(awk '/VmRSS/ { print $2, $3 }' "/proc/$E2E_APP_PID/status")"
[ "$(ring)" -gt 50 ] || e2e_fail "木 not read: no ring round ○ ($(ring) pixels)"
[ "$(marker)" -gt 50 ] || e2e_fail "the stroke out of order is not marked on the model answer"
[ "$(words)" -gt 20 ] || e2e_fail "no verdict under the model answer"
two_lines=$(words)

next_button
grab
[ "$(ring)" -eq 0 ] && [ "$(marker)" -eq 0 ] && [ "$(words)" -eq 0 ] || e2e_fail "the verdict stays on the next question"
draw 土 1,2,3
check_button
grab
e2e_shot handwriting_unread.png
[ "$(ring)" -eq 0 ] || e2e_fail "土 taken for 木"
[ "$(marker)" -eq 0 ] || e2e_fail "a stroke marked for a kanji not read"
w=$(words)
[ "$w" -gt 20 ] && [ "$w" -lt "$two_lines" ] || e2e_fail "no one-line hint under the model answer ($w vs $two_lines)"

# かきじゅん (870,580,130,70): the model strokes appear on the pad one by one
e2e_click $(scale 935 "$f") $((top + $(scale 615 "$f")))
sleep 2.2
grab
e2e_shot handwriting_kakijun.png
pad_w=$(scale 500 "$f"); pad_h=$(scale 380 "$f")
done_strokes=$(count "$pad_w" "$pad_h" "$pad_left" "$pad_top" 255,96,0)
[ "$done_strokes" -gt 100 ] || e2e_fail "no stroke order drawn on the pad ($done_strokes)"
sleep 1.4
grab
[ "$(count "$pad_w" "$pad_h" "$pad_left" "$pad_top" 255,96,0)" -gt "$done_strokes" ] || e2e_fail "the strokes do not come one by one"
e2e_click $(scale 935 "$f") $((top + $(scale 615 "$f")))
grab
[ "$(count "$pad_w" "$pad_h" "$pad_left" "$pad_top" 255,96,0)" -eq 0 ] || e2e_fail "the stroke order view does not stop"
[ "$(count "$pad_w" "$pad_h" "$pad_left" "$pad_top" 255,255,255)" -gt 1000 ] || e2e_fail "the pupil's 土 is gone"
# once more, left to run: its four strokes of 1.4 s and a second's look, then the pad is bare of it
e2e_click $(scale 935 "$f") $((top + $(scale 615 "$f")))
sleep 7
grab
e2e_shot handwriting_kakijun_ended.png
[ "$(count "$pad_w" "$pad_h" "$pad_left" "$pad_top" 255,96,0)" -eq 0 ] || e2e_fail "the stroke order stays on the pad after it has ended"
[ "$(count "$pad_w" "$pad_h" "$pad_left" "$pad_top" 255,255,255)" -gt 1000 ] || e2e_fail "the pupil's 土 is gone"

echo "1 passed, 0 failed"
