"""Where the text of a window manager's title lies in a picture of its label.

Reads a binary PPM (P6) from stdin and prints the first and the last column in
which some pixel differs from its row's most common colour: the label's ground
runs the same across a row (a flat colour or a gradient from top to bottom),
so what differs is the text. Prints nothing for a bare label."""
import sys
from collections import Counter

data = sys.stdin.buffer.read()
fields, at = [], 0
while len(fields) < 4:  # magic, width, height, maximum, between blanks and comments
    while data[at:at + 1].isspace():
        at += 1
    if data[at:at + 1] == b'#':
        at = data.index(b'\n', at)
        continue
    end = at
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[at:end])
    at = end
at += 1
width, height = int(fields[1]), int(fields[2])
pixels = data[at:at + width * height * 3]
columns = []
for y in range(height):
    row = [tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
    ground = Counter(row).most_common(1)[0][0]
    columns += [x for x, c in enumerate(row) if sum(abs(a - b) for a, b in zip(c, ground)) > 60]
if columns:
    print(min(columns), max(columns))
