/*
 * Suggests where the answer's reading stands in the sentence, and previews the problem that
 * results. The panel keeps no copy of the problem: it reads the editor's four boxes afresh each
 * time and writes only to the two number boxes. Typing in the sentence or the answer goes through
 * auto_fill and then refresh, while the button and the reading links write the numbers themselves
 * before refresh. The pair last written is remembered in filled_position and filled_length, which
 * is how auto_fill tells the panel's own numbers from typed ones.
 */
#include "problem_helps.h"

#include "platform/builders.h"
#include "platform/look.h"
#include "platform/word_dictionary.h"
#include "reading/reading_rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString& form_face = design_face::pgothic;
const QString& box_face = design_face::mincho;

// Looks at one UTF-16 unit at a time, so a kanji outside the BMP, which comes as two surrogates
// from D800 up, does not count; nor does the repeat mark 々 (3005).
bool has_kanji(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF) return true;
    return false;
}

// Stops at the first character that is no digit: "3a" gives 3, while "a3" and an empty box give 0,
// which refresh rejects as a position or length. Full-width digits count too.
int box_value(const QString& text)
{
    int v = 0;
    bool any = false;
    for (QChar c : text) {
        if (!c.isDigit()) break;
        v = v * 10 + c.digitValue();
        any = true;
    }
    return any ? v : 0;
}

QLabel* make(QWidget* parent, const char* name, const QFont& f)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(f);
    // Fixed as rich text rather than guessed from the content, so a sentence or answer shown here
    // has to be HTML-escaped first.
    l->setTextFormat(Qt::RichText);
    return l;
}

}  // namespace

problem_helps::problem_helps(QWidget* parent, word_dictionary& words_, QPlainTextEdit* sentence, QLineEdit* answer,
                             QLineEdit* position, QLineEdit* length)
    : QWidget(parent), words(words_), Text1(sentence), Text2(answer), Text3(position), Text4(length)
{
    setObjectName(QStringLiteral("problem_helps"));
    setFixedHeight(panel_height);
    readings_label = make(this, "readings_label", design_font(form_face, 10.5));
    readings_label->setAccessibleName(QStringLiteral("答えのよみ"));
    readings_label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    fill_button = new QPushButton(QStringLiteral("位置と文字数を入れる"), this);
    fill_button->setObjectName(QStringLiteral("fill_button"));
    fill_button->setFont(design_font(form_face, 10.5));
    fill_button->setAutoDefault(false);
    fill_button->setToolTip(QStringLiteral("答えのよみを文の中からさがして、位置と文字数を入れます。"));
    preview_reading = make(this, "preview_reading", design_font(box_face, 15));
    preview_reading->setAccessibleName(QStringLiteral("よみかたの見え方"));
    preview_writing = make(this, "preview_writing", design_font(box_face, 15));
    preview_writing->setAccessibleName(QStringLiteral("かきかたの見え方"));
    note_label = make(this, "note_label", design_font(form_face, 10.5));
    set_text_colour(note_label, QColor(160, 0, 0));

    // the readings get the whole width: the word's and every kanji's on one row
    readings_label->setGeometry(8, 2, 457, 24);
    // The rows end at 26, 54, 82 and 134, inside panel_height (138). The note stops at 308, so the
    // button beside it from 312 to 465 ends level with the rows above.
    preview_reading->setGeometry(8, 28, 457, 26);
    preview_writing->setGeometry(8, 56, 457, 26);
    note_label->setGeometry(8, 86, 300, 48);
    note_label->setWordWrap(true);
    note_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fill_button->setGeometry(312, 86, 153, 24);

    connect(fill_button, &QPushButton::clicked, this, &problem_helps::fill_target);
    connect(readings_label, &QLabel::linkActivated, this, &problem_helps::reading_chosen);
    connect(Text1, &QPlainTextEdit::textChanged, this, &problem_helps::sentence_edited);
    // textEdited comes only from the user's typing, not from setText, so showing a slot does not
    // move the numbers; textChanged below still refreshes the panel then.
    connect(Text2, &QLineEdit::textEdited, this, &problem_helps::answer_edited);
    connect(Text2, &QLineEdit::textChanged, this, &problem_helps::refresh);
    connect(Text3, &QLineEdit::textChanged, this, &problem_helps::refresh);
    connect(Text4, &QLineEdit::textChanged, this, &problem_helps::refresh);
    refresh();
}

// The function returned refers to this panel and, through it, to the dictionary, so it must not
// outlive either.
kanji_lookup problem_helps::lookup()
{
    return [this](QChar c) { return words.kanji(c); };
}

QList<reading_candidate> problem_helps::readings()
{
    const QString answer = Text2->text();
    if (!has_kanji(answer)) return {};
    return answer_readings(answer, words.word_reading(answer), lookup());
}

void problem_helps::sentence_edited()
{
    // only the teacher's typing moves the numbers, not the editor showing a slot
    if (Text1->hasFocus()) auto_fill();
    // Runs whether or not the numbers moved, since the preview shows the sentence itself.
    refresh();
}

void problem_helps::answer_edited()
{
    auto_fill();
    refresh();
}

// Writes the numbers only while both boxes are empty or both still hold the remembered pair. If 4
// and 2 were filled in and the teacher makes the 2 a 3, the pair no longer matches and both boxes
// are left alone, until they match again, are both emptied, or the button or a link writes them
// anew.
void problem_helps::auto_fill()
{
    const bool untouched = (Text3->text().isEmpty() && Text4->text().isEmpty()) ||
                           (!filled_position.isEmpty() && Text3->text() == filled_position &&
                            Text4->text() == filled_length);
    if (!untouched) return;
    const auto span = suggest_target(Text1->toPlainText(), readings());
    // With no span both strings are empty, so numbers filled in for an earlier answer are cleared
    // instead of pointing at the wrong characters.
    const QString p = span ? QString::number(span->iti) : QString();
    const QString n = span ? QString::number(span->mojisu) : QString();
    // single digits only: the boxes take one character
    if (span && (span->iti > 9 || span->mojisu > 9)) return;
    // A setText that changes a box runs refresh at once, here with the new position beside the old
    // length; the caller's own refresh comes last and shows the finished pair.
    Text3->setText(p);
    Text4->setText(n);
    filled_position = p;
    filled_length = n;
}

// Unlike auto_fill, this replaces numbers the teacher typed, because the button asks for it. When
// nothing is found the boxes stay as they are.
void problem_helps::fill_target()
{
    // Cleared first, because the setText calls below already run refresh, which would show the
    // note of the previous try.
    not_found_note.clear();
    const auto found = readings();
    const auto span = suggest_target(Text1->toPlainText(), found);
    if (!span) {
        // An answer without kanji gives no readings to search for, so the sentence is not blamed
        // for it.
        if (has_kanji(Text2->text()))
            not_found_note = QStringLiteral("答えのよみが 文の中に 見つかりません。");
        refresh();
        return;
    }
    Text3->setText(QString::number(span->iti));
    Text4->setText(QString::number(span->mojisu));
    // Taken back from the boxes, so that what is remembered is exactly what auto_fill will compare
    // with.
    filled_position = Text3->text();
    filled_length = Text4->text();
    refresh();
}

// `kana` is the href that readings_text put in the link. For an on reading that is the
// dictionary's own form, not the katakana shown, and the sentence is searched for that form.
void problem_helps::reading_chosen(const QString& kana)
{
    not_found_note.clear();
    if (const auto span = find_reading(Text1->toPlainText(), kana)) {
        Text3->setText(QString::number(span->iti));
        Text4->setText(QString::number(span->mojisu));
        filled_position = Text3->text();
        filled_length = Text4->text();
    } else {
        not_found_note = QStringLiteral("「%1」は 文の中に ありません。").arg(kana);
    }
    refresh();
}

QString problem_helps::readings_text(const QString& answer, bool as_links)
{
    if (!has_kanji(answer)) return {};
    auto link = [as_links](const QString& href, const QString& shown) {
        return as_links ? QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), shown.toHtmlEscaped())
                        : shown;
    };
    QStringList parts;
    const QString word = to_hiragana(words.word_reading(answer));
    if (!word.isEmpty()) parts << QStringLiteral("「") + link(word, word) + QStringLiteral("」");
    QStringList kanji;
    for (QChar c : answer) {
        const auto k = words.kanji(c);
        if (!k) continue;
        // One stem is listed once per kanji: kun entries {あ, ける} and {あ, く} would both link to あ,
        // so only あ(ける) stays. An on reading equal to a stem already listed is dropped as well.
        QStringList seen, rs;
        for (const QStringList& kun : k->kun) {
            const QString stem = kun.value(0);
            if (seen.contains(stem)) continue;
            seen << stem;
            // value() gives an empty string when the entry has no second part, and then no
            // brackets are added.
            const QString okurigana = kun.value(1);
            rs << link(stem, stem) + (okurigana.isEmpty() ? QString() : QStringLiteral("(%1)").arg(okurigana));
        }
        for (const QString& on : k->on) {
            if (seen.contains(on)) continue;
            seen << on;
            rs << link(on, to_katakana(on));
        }
        // the strip shows a few; the tool tip has them all
        kanji << QString(c) + QStringLiteral(": ") + (as_links ? rs.mid(0, 4) : rs).join(u'・');
    }
    // a full-width gap between kanji (rich text would fold a typed one into a blank)
    if (!kanji.isEmpty()) parts << kanji.join(as_links ? QStringLiteral("<span style=\"white-space:pre\">　</span>") : QStringLiteral("　"));
    return parts.join(QStringLiteral(" — "));
}

// Changes the panel's labels but never the boxes, so the textChanged connections can call it
// without a loop.
void problem_helps::refresh()
{
    const QString sentence = Text1->toPlainText();
    const QString answer = Text2->text();

    // the word's reading in brackets, then each kanji with its own readings,
    // kun first and on in katakana as dictionaries print them; each a link
    readings_label->setText(readings_text(answer, true));
    readings_label->setToolTip(readings_text(answer, false));

    // the preview, as each drill will show the problem
    const int iti = box_value(Text3->text());
    const int mojisu = box_value(Text4->text());
    QString reading, hyoji;
    // The tests for at least 1 keep the 0 of an empty box out of the preview below, where left(-1)
    // would return the whole sentence.
    const bool fits = !sentence.isEmpty() && derive_problem(sentence, answer, iti, mojisu, reading, hyoji) &&
                      iti >= 1 && mojisu >= 1;
    const QString red = QStringLiteral("#c00000");
    if (sentence.isEmpty()) {
        preview_reading->clear();
        preview_writing->clear();
    } else if (fits) {
        preview_reading->setText(QStringLiteral("よみかた　") + hyoji.toHtmlEscaped());
        // Positions count from 1. With position 3 and length 2, left(2) gives the first two
        // characters, mid(2, 2) the marked third and fourth, and mid(4) the rest. Each piece is
        // escaped by itself so that the span's tags survive.
        preview_writing->setText(QStringLiteral("かきかた　") + sentence.left(iti - 1).toHtmlEscaped() +
                                 QStringLiteral("<span style=\"color:#ff0000; background-color:#00ffff\">") +
                                 sentence.mid(iti - 1, mojisu).toHtmlEscaped() + QStringLiteral("</span>") +
                                 sentence.mid(iti - 1 + mojisu).toHtmlEscaped());
    } else {
        const QString shown = QStringLiteral("<span style=\"color:%1\">%2</span>").arg(red, sentence.toHtmlEscaped());
        preview_reading->setText(QStringLiteral("よみかた　") + shown);
        preview_writing->setText(QStringLiteral("かきかた　") + shown);
    }

    // the notes: what did not fit or was not found, kanji not yet taught
    QStringList notes;
    // While both number boxes are empty the problem is merely unfinished: the preview is red, but
    // this note waits until one of them holds something.
    if (!sentence.isEmpty() && !fits && (!Text3->text().isEmpty() || !Text4->text().isEmpty()))
        notes << QStringLiteral("位置と文字数が 文に あいません。");
    if (!not_found_note.isEmpty()) notes << not_found_note;
    const QString later = not_yet_taught(answer, lookup());
    if (!later.isEmpty()) notes << QStringLiteral("「%1」は ４年生までに ならわない漢字です。").arg(later);
    note_label->setText(notes.join(QStringLiteral("　")).toHtmlEscaped());
}
