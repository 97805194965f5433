#pragma once
// `fudemaru4 --sheets SET.ka4 OUT.pdf`: the printed sheets of a set, made
// without any window, for printing a term's sets at once; and
// `fudemaru4 --sheets --review NAME OUT.pdf`: the review sheet of the kanji a
// learner (or みんなで) missed most.

// True when the arguments ask for sheets; `status` is then the exit status
// (0: written; otherwise a one-line message went to standard error).
bool run_sheets_command(int argc, char** argv, int& status);
