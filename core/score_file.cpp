#include "score_file.h"

#include "drill_model.h"
#include "guarded_replace.h"

#include <QDate>
#include <algorithm>
#include <QFile>

QString learner_score_file_name(const QString& learner)
{
    return QStringLiteral("k4") + learner + QStringLiteral(".dat");
}

bool learner_file_name_safe(const QString& learner)
{
    for (const QChar c : learner)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) return false;
    constexpr qsizetype longest_file_name = 255;
    return QFile::encodeName(learner_score_file_name(learner)).size() <= longest_file_name;
}

QString current_score_file(const mkanji2& st, const QString& program_folder)
{
    if (!st.kojin) return file_in(program_folder, shared_score_file_name);
    return learner_file_name_safe(st.namae) ? file_in(program_folder, learner_score_file_name(st.namae)) : QString();
}

QString grade_text(int index)
{
    static const char16_t* const texts[] = {u"１年", u"２年", u"３年", u"４年", u"５年", u"６年"};
    return QString::fromUtf16(texts[index]);
}

QString points_text(int16_t seikai_su)
{
    return QString::number(drill_points(seikai_su)) + u'点';
}

QString points_text(const mkanji2& st)
{
    return QString::number(drill_points(st)) + u'点';
}

QString short_date(const QDate& day)
{
    return day.toString(QStringLiteral("yy/MM/dd")).left(8);
}

score_load score_store::read(const QString& path)
{
    record_reader in;
    const score_load out = read_score_records(in, in.open(path));
    guard.read(path, !out.damaged);
    return out;
}

score_load read_score_records(record_reader& in, file_error opened)
{
    score_load out;
    out.error = opened;
    if (out.error == file_error::not_found) {
        out.error = file_error::none;
        return out;
    }
    // an undecodable byte still leaves text to read; the rest of the damage shows below
    const bool bad_bytes = out.error == file_error::bad_encoding;
    if (out.error != file_error::none && !bad_bytes) {
        out.damaged = true;
        return out;
    }
    int16_t count = 0;
    out.error = in.read(count);
    bool whole = out.error == file_error::none && count >= 0 && count <= max_result_rows;
    // a count beyond the table still shows the rows it has room for
    const int16_t rows = out.error == file_error::none ? std::clamp<int16_t>(count, 0, max_result_rows) : 0;
    for (int16_t k = 0; k < rows; ++k) {
        score_row row;
        file_error e = file_error::none;
        for (QString& field : row)
            if ((e = in.read(field)) != file_error::none) break;
        if (e != file_error::none) {
            out.error = e;
            whole = false;
            break;
        }
        out.rows.push_back(row);
    }
    // anything after the last result is more than the count owns
    if (whole) whole = in.only_blanks_follow();
    if (bad_bytes) {
        whole = false;
        out.error = file_error::bad_encoding;
    }
    if (!whole) {
        out.damaged = true;
        if (out.error == file_error::none) out.error = file_error::overflow;
    }
    return out;
}

record_writer score_records(const std::vector<score_row>& rows)
{
    record_writer w;
    w.record({int16_t(rows.size())});
    for (const score_row& row : rows)
        for (const QString& field : row)
            // a double quote would end the field early when read back
            w.record({QString(field).replace(u'"', u'＂')});
    return w;
}

file_error score_store::save(const QString& path, const std::vector<score_row>& rows)
{
    return guard.replace(path, score_records(rows));
}

file_error score_store::erase(const QString& path)
{
    record_writer w;
    w.record({int16_t(0)});
    return guard.replace(path, w);
}
