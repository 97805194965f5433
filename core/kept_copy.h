#pragma once
// Before a file we could not read whole is replaced, its bytes are kept beside
// it, so no save ever destroys what was in it without a trace.
#include <QString>

// Copies path to path + "." + tag, or path + "." + tag + "2", "3", ... when that
// name is taken; never overwrites. Returns the copy's path, or empty on failure.
QString keep_copy_beside(const QString& path, const QString& tag);
