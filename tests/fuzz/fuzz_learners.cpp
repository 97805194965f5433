// A learner list of any content: never more names than its count, and a list
// read whole is written back to lines that give the same names.
#include "core/cp932.h"
#include "core/learners.h"
#include "core/score_file.h"

#include <cstdint>

namespace {

// A name the plain line gives back as it is: what check_learner_name lets in, or empty.
bool plain_line_keeps(const QString& name)
{
    return name.isEmpty() || check_learner_name(name) == name_fault::none;
}

// A name the learner screen takes comes back from the list as it was typed,
// and its score file is a plain file of the program folder.
void typed_name(const QByteArray& bytes)
{
    const QString name = QString::fromUtf8(bytes.left(64));
    if (check_learner_name(name) != name_fault::none) return;
    const QStringList names{QStringLiteral("たろう"), name, QStringLiteral("はなこ")};
    record_reader back;
    back.open_bytes(learner_list_lines(names).bytes());
    const learner_load again = read_learner_list(back);
    if (again.damaged || again.names != names) __builtin_trap();
    const QString file = learner_score_file_name(name);
    if (file.contains(u'/') || file.contains(QChar(0))) __builtin_trap();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    typed_name(bytes);
    bool valid = true;
    cp932::decode(bytes, &valid);
    record_reader in;
    in.open_bytes(bytes);
    const learner_load got = read_learner_list(in, valid ? file_error::none : file_error::bad_encoding);
    if (got.names.size() > 32767) __builtin_trap();
    if (!got.damaged && got.error != file_error::none) __builtin_trap();
    if (!valid && !got.damaged) __builtin_trap();
    if (got.damaged) return 0;
    for (const QString& n : got.names)
        if (!plain_line_keeps(n)) return 0;

    record_reader back;
    back.open_bytes(learner_list_lines(got.names).bytes());
    const learner_load again = read_learner_list(back);
    if (again.damaged || again.names != got.names) __builtin_trap();
    return 0;
}
