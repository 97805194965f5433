#!/usr/bin/env bash
# The walk of lib/window_manager.sh under openbox on a 1024 × 768 display.
WM_SIZE=1024x768 exec bash "$(dirname "$0")/lib/window_manager.sh" "$@"
