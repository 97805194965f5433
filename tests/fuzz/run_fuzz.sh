#!/usr/bin/env bash
# run_fuzz.sh TARGET CORPUS SECONDS: fuzzes from the seed corpus (kept read-only:
# new inputs go to a temporary folder) and fails on any crash, leak of time or report.
set -euo pipefail
target=$1 corpus=$2 seconds=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/new"
"$target" -max_total_time="$seconds" -timeout=5 -dict="$(dirname "$0")/records.dict" -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$work/" "$work/new" "$corpus" 2>"$work/log" || { tail -n 40 "$work/log"; exit 1; }
grep -E '^(Done|#[0-9]+.*DONE)' "$work/log" | tail -n 1
echo "1 passed, 0 failed"
