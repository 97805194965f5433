#include "record_file.h"

#include "cp932.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace {

QByteArray item_bytes(const record_item& item, bool plain)
{
    if (const auto* t = std::get_if<QString>(&item)) {
        QByteArray b = cp932::encode(*t);
        return plain ? b : '"' + b + '"';
    }
    if (const auto* i = std::get_if<int16_t>(&item)) {
        QByteArray digits = QByteArray::number(*i);
        if (!plain) return digits;
        // a plain integer is padded: blank (or the sign), digits, one blank
        return (*i < 0 ? digits : ' ' + digits) + ' ';
    }
    return std::get<bool>(item) ? QByteArray("#TRUE#") : QByteArray("#FALSE#");
}

bool is_blank(QChar c) { return c == u' ' || c == u'\t'; }

}

void record_writer::record(const std::vector<record_item>& items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) data += ',';
        data += item_bytes(items[i], false);
    }
    data += "\r\n";
}

void record_writer::print(const record_item& item)
{
    data += item_bytes(item, true);
    data += "\r\n";
}

file_error record_writer::commit(const QString& path) const
{
    return commit_bytes(path, data);
}

file_error commit_bytes(const QString& path, const QByteArray& data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return file_error::write_failed;
    // commit() does not see a flush that fails (a full disk): it would put an
    // empty file in place of the old one. The bytes must be down before it runs.
    if (f.write(data) != data.size() || !f.flush()) {
        f.cancelWriting();
        return file_error::write_failed;
    }
#ifdef Q_OS_UNIX
    if (::fsync(f.handle()) != 0 && errno != EINVAL) {
        f.cancelWriting();
        return file_error::write_failed;
    }
#endif
    return f.commit() ? file_error::none : file_error::write_failed;
}

file_error record_reader::open(const QString& path)
{
    text.clear();
    pos = 0;
    QFile f(path);
    if (!f.exists()) return file_error::not_found;
    if (!f.open(QIODevice::ReadOnly)) return file_error::unreadable;
    if (f.size() > max_record_file_size) return file_error::too_large;
    const QByteArray bytes = f.readAll();
    f.close();
    bool ok = true;
    text = cp932::decode(bytes, &ok);
    return ok ? file_error::none : file_error::bad_encoding;
}

void record_reader::open_bytes(const QByteArray& bytes)
{
    text = cp932::decode(bytes);
    pos = 0;
}

bool record_reader::at_line_end() const
{
    return pos < text.size() && (text[pos] == u'\r' || text[pos] == u'\n');
}

void record_reader::consume_line_end()
{
    // CR LF, and for files from elsewhere a lone LF or CR
    if (pos < text.size() && text[pos] == u'\r') ++pos;
    if (pos < text.size() && text[pos] == u'\n') ++pos;
}

file_error record_reader::next_field(kind k, QString& field)
{
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    if (pos >= text.size()) return file_error::past_end;

    if (text[pos] == u'"') {
        const qsizetype start = pos + 1;
        qsizetype close = text.indexOf(u'"', start);
        if (close < 0) close = text.size();
        field = text.mid(start, close - start);
        pos = close + 1;
        // the rest of the item, up to and including the comma or line end, is dropped
        while (pos < text.size() && text[pos] != u',' && !at_line_end()) ++pos;
        if (pos < text.size() && text[pos] == u',') ++pos;
        else consume_line_end();
        return file_error::none;
    }

    const qsizetype start = pos;
    while (pos < text.size() && text[pos] != u',' && !at_line_end()
           && !(k != kind::text && is_blank(text[pos])))
        ++pos;
    field = text.mid(start, pos - start);
    while (pos < text.size() && is_blank(text[pos])) ++pos;
    if (pos < text.size() && text[pos] == u',') ++pos;
    else consume_line_end();
    return file_error::none;
}

file_error record_reader::read(QString& target)
{
    QString f;
    const file_error e = next_field(kind::text, f);
    if (e == file_error::none) target = f;
    return e;
}

file_error record_reader::read(int16_t& target)
{
    QString f;
    const file_error e = next_field(kind::integer, f);
    if (e != file_error::none) return e;
    // leading sign and digits; a field that is not a number gives 0
    qsizetype i = 0;
    bool negative = false;
    if (i < f.size() && (f[i] == u'-' || f[i] == u'+')) negative = f[i++] == u'-';
    long long value = 0;
    bool any = false;
    for (; i < f.size() && f[i] >= u'0' && f[i] <= u'9'; ++i) {
        any = true;
        value = value * 10 + (f[i].unicode() - u'0');
        if (value > 40000) return file_error::overflow;
    }
    if (!any) value = 0;
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return file_error::overflow;
    target = static_cast<int16_t>(value);
    return file_error::none;
}

file_error record_reader::read(bool& target)
{
    QString f;
    const file_error e = next_field(kind::truth, f);
    if (e != file_error::none) return e;
    if (f == u"#TRUE#") target = true;
    else if (f == u"#FALSE#") target = false;
    else {
        // a number stands for a truth value as well: anything but 0 is true
        bool ok = false;
        const int v = f.toInt(&ok);
        target = ok && v != 0;
    }
    return file_error::none;
}

bool record_reader::only_blanks_follow()
{
    QString rest;
    while (read(rest) == file_error::none)
        if (!rest.trimmed().isEmpty()) return false;
    return true;
}

QString file_in(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}
