#!/usr/bin/env bash
# The walk of lib/window_manager.sh under openbox on a 1920 × 1080 display.
WM_SIZE=1920x1080 exec bash "$(dirname "$0")/lib/window_manager.sh" "$@"
