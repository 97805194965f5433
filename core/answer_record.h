#pragma once
// The answer record: every answer of every finished drill, per learner
// ("k4" + name + ".kot") or for everybody ("minnade.kot"), in the program folder
// beside the score files, while the grade table is in use. From it come the
// review drill (the problems due again) and the kanji a learner or a class
// misses most.
//
// The file is code page 932 text with CR LF, record lines as every file of ours:
//
//   "fudemaru4 answers",1             kind line and version
//   P                                 the problems answered, then P lines:
//   "set","sentence","kanji",iti,mojisu
//   D                                 the drills, oldest first, then D lines:
//   "id","yyyyMMddhhmmss",kind,"answers"
//
// A drill line's answers are its problems in the order asked, each the problem's
// number in the table above and "o" (right) or "x" (wrong), blank-separated
// ("3o 0x 7o"). kind is 0 for reading, 1 for writing. id (16 hex digits) tells
// a drill apart, so that merging what other programs left pending never doubles
// it. The record keeps the last max_kept_answers answers: older drills go, and
// problems no drill names any more go with them.
//
// It is kept the way the score file is: under the same lock beside it, read
// again and replaced whole and synced; a drill that cannot have the lock at
// once is first written as a pending file of its own beside the record
// ("<record>.<id>.pending"), which the next save of any program puts in. A
// damaged record is copied beside it ("<record>.damaged") before its first
// replace, and the drill goes on.
#include "drill_kind.h"
#include "drill_plan.h"
#include "mkanji2.h"
#include "problem.h"
#include "record_file.h"
#include "score_record.h"

#include <QDateTime>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

inline const QString shared_answer_file_name = QStringLiteral("minnade.kot");
// "k4" + name + ".kot": the learner's score file name with its own extension
QString learner_answer_file_name(const QString& learner);
// The answer record of the same results as a score file ("X.dat" -> "X.kot").
QString answer_file_of(const QString& score_file);
// The current answer record by kojin and namae; empty when the name is not safe
// for a file name (as for the score file).
QString current_answer_file(const mkanji2& st, const QString& program_folder);

// The answers a record keeps (two hundred drills of ten).
constexpr int max_kept_answers = 2000;
// What an answer record may hold to be read: far above 2000 answers of ours.
constexpr qint64 max_answer_file_size = 1024 * 1024;
// Far above any pending file of ours (a drill, a score row): what removing and
// erasing look at to take them along.
constexpr qint64 max_pending_file_size = 64 * 1024;

// Times in the record are the clock's as the pupil saw it, to the second, with no
// time zone (kept in Qt::UTC so that nothing consults one): this of any time.
QDateTime wall_clock(const QDateTime& t);

// One answer, as the readers see the record: the problem as its set holds it
// (sentence, the kanji of the target word, its position and length), the set's
// file name, the drill kind, right or wrong, and when the drill ended.
struct answer_row {
    QString set_file;
    QString mondai;
    QString kanji;
    int16_t iti = 0;
    int16_t mojisu = 0;
    drill_kind kind = drill_kind::reading;
    bool right = false;
    QDateTime when;  // wall_clock
};

// The same problem, whichever drill asked it.
bool same_problem(const answer_row& a, const answer_row& b);

// One finished drill as the record keeps it.
struct answer_drill {
    QString id;
    QDateTime when;
    drill_kind kind = drill_kind::reading;
    std::vector<drill_outcome> answers;
};

struct answer_load {
    std::vector<answer_drill> drills;  // oldest first
    file_error error = file_error::none;  // a missing file is an empty record, no error
    bool damaged = false;  // read, but not whole: a copy is kept before the file is replaced
};

// The rows of a record, drill by drill, oldest first.
std::vector<answer_row> answer_rows(const std::vector<answer_drill>& drills);

// The file's bytes and their reader (the reader takes nothing but what the
// writer makes, up to max_answer_file_size).
QByteArray answer_file_bytes(const std::vector<answer_drill>& drills);
answer_load read_answer_bytes(const QByteArray& bytes);
// A record's file as it is now (no pending drills): a link, a device or a FIFO
// at its name is never opened, and reads as damaged.
answer_load read_answer_file(const QString& path);
// The record as the next save will make it: the file, then what other programs
// left pending beside it, bounded. What the review and the teacher's windows read.
std::vector<answer_row> read_answers(const QString& path);

// Keeps the last max_kept_answers answers (whole drills), oldest going first.
void bound_drills(std::vector<answer_drill>& drills, int keep = max_kept_answers);

// A new drill's id: 16 hex digits no other program makes.
QString new_drill_id();
// The bytes of a pending drill file, and their reader.
QByteArray pending_drill_bytes(const answer_drill& d);
std::optional<answer_drill> read_pending_drill(const QByteArray& bytes);

// Adds one finished drill to the record at path, with the score file's rules:
// the lock, the pending file when the lock is not had at once, the merge with
// others' pending drills, the synced whole replace, a damaged file kept aside.
// saved: in the record, or pending for the next save (nothing lost).
save_outcome save_answers(const QString& path, const answer_drill& drill,
                          std::chrono::milliseconds wait = lock_wait, QString* kept_copy = nullptr);

// What the score screen does right after the score is recorded, with the grade
// table in use: the drill just finished (answers in the order asked) goes into
// the current answer record. Nothing is written for no answers or no file.
save_outcome record_answers(const mkanji2& st, const std::vector<drill_outcome>& answers,
                            const QString& program_folder, const QDateTime& now);

// ---- review: which problems are due again ----
//
// Per problem and drill kind, a Leitner box from its answers, oldest first: a
// wrong answer puts it in box 0, a right one moves it one box up (to 5 at most).
// It is due again review_interval(box) after its last answer: box 0 at once,
// then 1, 3, 7, 16 and 35 days (about 2.3 times the box before, as SM-2 lets a
// well-known item's interval grow).
std::chrono::seconds review_interval(int box);

struct review_state {
    answer_row last;  // the problem and its latest answer
    int box = 0;
    int asked = 0, missed = 0;
    QDateTime due;
};
// Every problem answered in that kind, with its box and when it is due.
std::vector<review_state> review_states(const std::vector<answer_row>& rows, drill_kind kind);

// Up to ten due problems of that kind from every set the learner drilled:
// the lowest box first (missed ones), then the longest overdue for its
// interval, then the most missed. An empty plan: nothing is due.
drill_plan choose_review(const std::vector<answer_row>& rows, drill_kind kind, const QDateTime& now);
// naiyou of a review drill: the kind's prefix and "にがてな かんじ".
QString review_naiyou(drill_kind kind);

// ---- the kanji missed most ----
//
// Per target word (the kanji of the problem): how often it was missed, out of
// how many answers, and when it was last missed; for a class also how many
// learners missed it.
struct missed_kanji {
    QString kanji;
    int missed = 0;
    int asked = 0;
    int learners = 0;  // learners who missed it at least once (1 for a learner's own list)
    QDateTime last_missed;
    double rate() const { return asked > 0 ? double(missed) / asked : 0.0; }
};

enum class missed_order { missed, rate, last_missed, kanji, learners };
// Sorted by `order`, most first (kanji: in code order); ties by missed, then kanji.
void sort_missed(std::vector<missed_kanji>& list, missed_order order = missed_order::missed, bool descending = true);

// A learner's kanji that were missed at least once, most missed first.
// `kind` unknown: both drills.
std::vector<missed_kanji> missed_most(const std::vector<answer_row>& rows, drill_kind kind = drill_kind::unknown);

// A learner's answers as the class window reads them.
struct learner_answers {
    QString name;  // empty: the shared record みんなで
    std::vector<answer_row> rows;
};
// The answer records of these learners in the program folder (names that are no
// safe file name are left out, as the score files are), and of the shared
// record when `with_shared`.
std::vector<learner_answers> read_class_answers(const QString& program_folder, const QStringList& names,
                                                bool with_shared = false);
// The whole class's kanji missed at least once, most missed first.
std::vector<missed_kanji> class_missed_most(const std::vector<learner_answers>& learners,
                                            drill_kind kind = drill_kind::unknown);
