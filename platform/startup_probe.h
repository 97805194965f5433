#pragma once
// For start-up measurements only: when FUDEMARU_STARTUP_PROBE is set, the first
// finished paint of a window prints the monotonic clock and the process's
// proportional, resident and private (unshared) memory, then ends the process.
void install_startup_probe();
