#pragma once
// The kanji a learner (or the class) missed most, as a table a heading sorts:
// the kanji word, how often it was missed, out of how many answers, the share,
// when it was last missed and, for the class, by how many learners.
#include "core/class_summary.h"

#include <QTableWidget>

class missed_table : public QTableWidget {
    Q_OBJECT
public:
    enum column { col_kanji, col_missed, col_asked, col_rate, col_last_missed, col_learners, columns };
    explicit missed_table(QWidget* parent = nullptr);
    // most missed first; the learners column only for a class
    void show_list(const std::vector<missed_kanji>& list, bool class_wide);
    // what the table says when nothing was missed yet
    static QString none_text() { return QStringLiteral("まちがえた漢字は　まだ　ありません。"); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void fill_row(int r, const missed_kanji& k, const QFont& big, bool class_wide);
    // every column wide enough for what it can hold
    void fit_columns(const std::vector<missed_kanji>& list, const QFont& big);
};
