/*
 * Turns a fault code into a fixed Japanese sentence and shows it through the caller's prompts
 * object, under one shared title.
 */
#include "fault_notice.h"

QString fault_text(fault_notice what)
{
    switch (what) {
    case fault_notice::score_not_saved: return QStringLiteral("せいせきを　ほぞんできませんでした。");
    case fault_notice::score_not_erased: return QStringLiteral("せいせきを　けせませんでした。");
    case fault_notice::learner_not_saved: return QStringLiteral("なまえを　ほぞんできませんでした。");
    case fault_notice::learner_not_removed: return QStringLiteral("なまえを　けせませんでした。");
    case fault_notice::settings_not_saved: return QStringLiteral("せっていを　ほぞんできませんでした。");
    case fault_notice::problem_set_not_saved: return QStringLiteral("もんだいを　ほぞんできませんでした。");
    }
    // Reached only by a value outside the enumerators; without a default label the compiler can
    // warn when a new one lacks its text.
    return {};
}

QString fault_title()
{
    return QStringLiteral("ふでまる");
}

void tell_fault(prompts& ask, QWidget* parent, fault_notice what)
{
    ask.message(parent, fault_text(what), fault_title(), buttons::ok);
}
