#!/usr/bin/env bash
# The walk of lib/window_manager.sh under openbox on a 800 × 600 display.
WM_SIZE=800x600 exec bash "$(dirname "$0")/lib/window_manager.sh" "$@"
