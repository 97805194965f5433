#pragma once
// The kinds of drill. The shared state keeps its switch kakimode; every other
// place asks for the kind, so a new kind is one value here and one form.
#include "mkanji2.h"

#include <QString>

enum class drill_kind { reading, writing, unknown };

inline drill_kind kind_of(const mkanji2& st) { return st.kakimode ? drill_kind::writing : drill_kind::reading; }

// How a score row's naiyou starts: "よむ," for reading, "かく," for writing.
QString naiyou_prefix(drill_kind kind);
// The kind a naiyou starts with; unknown for anything else (a file edited by hand).
drill_kind kind_of(const QString& naiyou);
