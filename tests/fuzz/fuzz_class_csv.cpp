// CSV of score records and of the kanji missed most, of any content: read back
// by the spreadsheet's rules it holds every row and every text as the record
// has it (a text that would be computed kept as text behind one apostrophe),
// and nothing more.
#include "core/class_summary.h"

#include <QStringDecoder>
#include <cstdint>

namespace {

// UTF-8 as it is, a U+FEFF at the start kept (QString::fromUtf8 drops it)
QString utf8(const QByteArray& b)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return d(b);
}

// RFC 4180 with CR LF, every field quoted or a bare number; null on any breach.
std::optional<std::vector<QStringList>> read_csv(const QByteArray& csv)
{
    if (!csv.startsWith("\xEF\xBB\xBF")) return std::nullopt;
    std::vector<QStringList> out;
    qsizetype i = 3;
    QStringList fields;
    while (i < csv.size()) {
        QByteArray f;
        if (csv[i] == '"') {
            for (++i;; ++i) {
                if (i >= csv.size()) return std::nullopt;
                if (csv[i] == '"') {
                    if (i + 1 < csv.size() && csv[i + 1] == '"') {
                        f += '"';
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    f += csv[i];
                }
            }
        } else {
            while (i < csv.size() && csv[i] != ',' && csv[i] != '\r') {
                if (!(csv[i] >= '0' && csv[i] <= '9') && csv[i] != '.') return std::nullopt;
                f += csv[i++];
            }
        }
        fields << utf8(f);
        if (i < csv.size() && csv[i] == ',') {
            ++i;
            continue;
        }
        if (i + 1 >= csv.size() || csv[i] != '\r' || csv[i + 1] != '\n') return std::nullopt;
        i += 2;
        out.push_back(fields);
        fields.clear();
    }
    return out;
}

// what a spreadsheet shows for the field written from text
QString as_kept(const QString& text)
{
    const QString t = utf8(text.toUtf8());  // as UTF-8 holds it
    return !t.isEmpty() && QStringView(u"=+-@\t\r").contains(t.front()) ? u'\'' + t : t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    record_reader in;
    in.open_bytes(bytes);
    score_load record = read_score_records(in);
    // and the same bytes as texts of their own, as a hand-edited file might hold
    const QList<QByteArray> pieces = bytes.split('\n');
    auto piece = [&](qsizetype k) { return QString::fromUtf8(pieces.value(k)); };
    record.rows.emplace_back(piece(0), piece(1), piece(2), piece(3), piece(4));

    const auto rows = read_csv(record_csv(record.rows));
    if (!rows || rows->size() != record.rows.size() + 1) __builtin_trap();
    for (size_t r = 0; r < record.rows.size(); ++r) {
        const QStringList& got = (*rows)[r + 1];
        const score_row& want = record.rows[r];
        if (got.size() != 6 || got[0] != QString::number(r + 1)) __builtin_trap();
        for (int k = 0; k < 4; ++k)  // a date that reads is written as a spreadsheet reads dates
            if (got[k + 1] != as_kept(k == 1 ? csv_date(want[1]) : want[size_t(k)])) __builtin_trap();
        const auto points = parse_points(want[4]);
        if (got[5] != (points ? QString::number(*points) : as_kept(want[4]))) __builtin_trap();
    }

    class_summary c;
    c.rows.push_back(summarize(shared_learner_label, QStringLiteral("minnade.dat"), record));
    c.rows.push_back(summarize(piece(0), QStringLiteral("k4x.dat"), {}));
    const auto table = read_csv(class_csv(c));
    if (!table || table->size() != 3) __builtin_trap();
    for (size_t r = 0; r < c.rows.size(); ++r) {
        const QStringList& got = (*table)[r + 1];
        if (got.size() != 6 || got[0] != as_kept(c.rows[r].name) || got[1] != QString::number(c.rows[r].drills))
            __builtin_trap();
        if (got[2] != as_kept(csv_date(c.rows[r].last_date))) __builtin_trap();
        if (c.rows[r].average && got[3] != average_text(*c.rows[r].average)) __builtin_trap();
    }

    // the kanji missed most: every list's every kanji one line, texts kept, counts as numbers
    std::vector<missed_list> lists{{piece(0), {}}, {whole_class_label, {}}};
    for (qsizetype k = 1; k < pieces.size() && k < 40; ++k) {
        missed_kanji m;
        m.kanji = piece(k);
        m.asked = int(pieces[k].size());
        m.missed = int(pieces[k].count('x'));
        m.learners = int(k);
        if (k % 2) m.last_missed = QDateTime(QDate(2026, 12, 1).addDays(k), QTime(9, int(k)));
        lists[size_t(k % 2)].kanji.push_back(m);
    }
    const auto missed = read_csv(missed_csv(lists));
    if (!missed || missed->size() != 1 + lists[0].kanji.size() + lists[1].kanji.size()) __builtin_trap();
    size_t line = 1;
    for (const missed_list& l : lists)
        for (const missed_kanji& m : l.kanji) {
            const QStringList& got = (*missed)[line++];
            if (got.size() != 7 || got[0] != as_kept(l.who) || got[1] != as_kept(m.kanji) ||
                got[2] != QString::number(m.missed) || got[3] != QString::number(m.asked) ||
                got[6] != QString::number(m.learners))
                __builtin_trap();
            if (got[5].isEmpty() != !m.last_missed.isValid()) __builtin_trap();
        }
    return 0;
}
