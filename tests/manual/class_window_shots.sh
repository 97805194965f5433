#!/usr/bin/env bash
# Pictures of the class window and a learner's graph with their kanji missed
# most, on a class folder of twelve learners whose answers are remembered (from
# the sample sets), at a display size: for looking at, by hand; not part of
# ./test.sh. Usage: class_window_shots.sh SIZE PROGRAM_DIR SHOTS_DIR
source "$(dirname "$0")/../e2e/lib/common.sh"
export E2E_SHOTS=$3
e2e_start "$1" "$2"
e2e_window_manager

python3 - "$E2E_DIR" "$E2E_DIR/4年かんじ０１.ka4" "$E2E_DIR/4年かんじ０２.ka4" "$E2E_DIR/4年かんじ０３.ka4" <<'PY'
import random, sys, datetime
folder, sets = sys.argv[1], sys.argv[2:]
def put(name, lines):
    with open(f"{folder}/{name}", "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp932"))
problems = []
for s in sets:
    with open(s, "rb") as f:
        rows = f.read().decode("cp932").split("\r\n")[1:11]
    for r in rows:
        mondai, kanji, iti, mojisu = r.split(",")
        problems.append((s.split("/")[-1], mondai.strip('"'), kanji.strip('"'), int(iti), int(mojisu)))
names = ["たろう", "はなこ", "けんた", "さくら", "ゆうと", "みお", "そうた", "あおい", "はると", "ひなた",
         "もりの　たけし", "いちのせ　まりこ"]
put("k4siyou.dat", [f" {len(names)} "] + names)
random.seed(4)
start = datetime.datetime(2026, 11, 24, 9, 0)
for who in [None] + names:
    score, drills = [], []
    hard = random.sample(range(len(problems)), 4)
    for d in range(30):
        when = start + datetime.timedelta(days=d // 2, hours=d % 2)
        s = d % len(sets)
        asked = [k for k in range(len(problems)) if problems[k][0] == sets[s].split("/")[-1]]
        marks = [(k, random.random() > (0.6 if k in hard else 0.12)) for k in asked]
        kind = d % 2
        drills.append((f"{random.getrandbits(64):016x}", when.strftime("%Y%m%d%H%M%S"), kind, marks))
        score.append((who or "", when.strftime("%y/%m/%d"), "４年",
                      ("よむ," if kind == 0 else "かく,") + sets[s].split("/")[-1][:-4],
                      f"{10 * sum(r for _, r in marks)}点"))
    used = sorted({k for _, _, _, m in drills for k, _ in m})
    number = {k: i for i, k in enumerate(used)}
    lines = ['"fudemaru4 answers",1', str(len(used))]
    lines += [f'"{problems[k][0]}","{problems[k][1]}","{problems[k][2]}",{problems[k][3]},{problems[k][4]}' for k in used]
    lines.append(str(len(drills)))
    lines += [f'"{i}","{w}",{kind},"' + " ".join(f"{number[k]}{'o' if r else 'x'}" for k, r in m) + '"'
              for i, w, kind, m in drills]
    put("minnade.kot" if who is None else f"k4{who}.kot", lines)
    put("minnade.dat" if who is None else f"k4{who}.dat",
        [str(len(score))] + [f'"{f}"' for row in score for f in row])
PY

e2e_launch
cover='ふでまる。　４年 Ver 1.31'
e2e_wait_window "$cover" >/dev/null
e2e_press 先生 --window "$cover"
e2e_press クラスの成績… --role 'menu item'
class=$(e2e_wait_window 'クラスの成績')
sleep 0.5
e2e_shot "class_$1.png"
# たろう's graph: the second line of the table, then グラフを見る
xdotool windowfocus "$class" 2>/dev/null || true
xdotool key Down
e2e_press グラフを見る --window クラスの成績
e2e_wait_window 'たろう　せいせきの　グラフ' >/dev/null
sleep 0.5
e2e_shot "graph_$1.png"
echo "ok: $E2E_SHOTS/class_$1.png $E2E_SHOTS/graph_$1.png"
