/*
 * One table ties each kind to the text its score rows start with; naiyou_prefix reads it one way
 * and kind_of the other.
 */
#include "drill_kind.h"

#include <array>
#include <utility>

namespace {
const std::array<std::pair<drill_kind, const char16_t*>, 2> prefixes{{
    {drill_kind::reading, u"よむ,"},
    {drill_kind::writing, u"かく,"},
}};
}

QString naiyou_prefix(drill_kind kind)
{
    for (const auto& [k, prefix] : prefixes)
        if (k == kind) return QString::fromUtf16(prefix);
    return QString();
}

drill_kind kind_of(const QString& naiyou)
{
    for (const auto& [k, prefix] : prefixes)
        if (naiyou.startsWith(QString::fromUtf16(prefix))) return k;
    return drill_kind::unknown;
}
