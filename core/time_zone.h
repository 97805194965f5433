#pragma once
// Where TZ is not set, the C library looks at /etc/localtime again at every
// local time conversion (a stat each): the answer records of a class of 40
// made some 4000 of them, half the class window's opening. TZ naming that same
// file, set before any thread starts, has it read once.
#include <QtGlobal>

inline void read_time_zone_once()
{
    if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
}
