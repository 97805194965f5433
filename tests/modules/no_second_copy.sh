#!/usr/bin/env bash
# No module defines any of the program's own symbols: each uses the program's
# copy, so every global of the program exists once in the process.
# Usage: no_second_copy.sh MODULE... -- LIBRARY.a...
# A module given as uses:PATH must also take something from those libraries
# (the teacher's does; one that takes nothing may be linked to no library at all).
set -euo pipefail
modules=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do modules+=("$1"); shift; done
[ $# -gt 1 ] && [ ${#modules[@]} -gt 0 ] || { echo "usage: $0 MODULE... -- LIBRARY.a..."; exit 2; }
shift
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
# strong definitions only: inline functions a header gives both are weak and merged
strong() { nm -P --defined-only "$@" 2>/dev/null | awk '$2 ~ /^[TDBRtdbr]$/ && $2 ~ /[TDBR]/ {print $1}' | sort -u; }
strong "$@" > "$work/program"
[ -s "$work/program" ] || { echo "no symbols read from the libraries"; exit 1; }
status=0
for entry in "${modules[@]}"; do
  module=${entry#uses:}
  strong "$module" > "$work/module"
  needed=$(nm -P --undefined-only "$module" | awk '{print $1}' | sort -u | comm -12 - "$work/program" | wc -l)
  twice=$(comm -12 "$work/module" "$work/program")
  echo "$(basename "$module"): $(wc -l < "$work/module") symbols of its own, $needed taken from the program's libraries ($(wc -l < "$work/program") there)"
  if [ ! -s "$work/module" ]; then
    echo "  no symbols read"; status=1
  elif [ "$entry" != "$module" ] && [ "$needed" -eq 0 ]; then
    echo "  uses nothing of the program's libraries: not the module expected"; status=1
  elif [ -n "$twice" ]; then
    echo "  defined in the module and in the program's libraries:"
    echo "$twice" | c++filt | head -20 | sed 's/^/    /'
    status=1
  fi
done
exit $status
