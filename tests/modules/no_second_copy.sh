#!/usr/bin/env bash
# The teacher's module defines none of the program's own symbols: it uses the
# program's copy, so every global of the program exists once in the process.
# Usage: no_second_copy.sh MODULE LIBRARY.a...
set -euo pipefail
module=$1; shift
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
# strong definitions only: inline functions a header gives both are weak and merged
strong() { nm -P --defined-only "$@" 2>/dev/null | awk '$2 ~ /^[TDBRtdbr]$/ && $2 ~ /[TDBR]/ {print $1}' | sort -u; }
strong "$module" > "$work/module"
strong "$@" > "$work/program"
needed=$(nm -P --undefined-only "$module" | awk '{print $1}' | sort -u | comm -12 - "$work/program" | wc -l)
twice=$(comm -12 "$work/module" "$work/program")
echo "module: $(wc -l < "$work/module") symbols of its own, $needed taken from the program's libraries ($(wc -l < "$work/program") there)"
[ -s "$work/module" ] && [ -s "$work/program" ] || { echo "no symbols read"; exit 1; }
[ "$needed" -gt 0 ] || { echo "the module uses nothing of the program's libraries: not the module expected"; exit 1; }
if [ -n "$twice" ]; then
  echo "defined in the module and in the program's libraries:"
  echo "$twice" | c++filt | head -20
  exit 1
fi
