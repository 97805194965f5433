#include "sheets_command.h"

#include "core/review_sheet.h"
#include "core/class_summary.h"
#include "core/program_folder.h"
#include "core/settings.h"
#include "core/stroke_starts.h"
#include "platform/fonts.h"
#include "teacher/sheets_render.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A file already at OUT that is no PDF (a problem set named by a slip of the
// hand, the set itself) is not replaced, nor is a link, a FIFO or a device.
bool replaceable(const QString& out)
{
    const entry_kind there = entry_at(out);
    if (there == entry_kind::missing) return true;
    if (there != entry_kind::regular) return false;  // a folder too
    const int fd = open_regular_nofollow(out, O_RDONLY);
    if (fd < 0) return false;
    char head[5];
    ssize_t got;
    do got = ::read(fd, head, sizeof head);
    while (got < 0 && errno == EINTR);
    ::close(fd);
    return got == 5 && std::memcmp(head, "%PDF-", 5) == 0;
}

void say(const QString& line)
{
    std::fprintf(stderr, "fudemaru4: %s\n", line.toLocal8Bit().constData());
}

}

namespace {

// The review sheet of NAME's record (みんなで: the shared one) in the program folder.
int review_sheet(const QString& who, const QString& folder, const QString& out, const sheet_faces& faces)
{
    mkanji2 st;
    st.kojin = who != shared_learner_label;
    st.namae = who;
    const QString record = current_answer_file(st, folder);
    if (record.isEmpty()) {
        say(QStringLiteral("この名前の記録は ありません。 %1").arg(who));
        return 1;
    }
    const std::vector<answer_row> rows = read_answers(record);
    if (rows.empty()) {
        say(QStringLiteral("%1 の こたえの記録が まだ ありません（ドリルを してから 作れます）。 %2")
                .arg(who, QDir::toNativeSeparators(record)));
        return 1;
    }
    const sheet_set review = review_sheet_set(who, rows);
    if (review.problems.empty()) {
        say(QStringLiteral("%1 は まだ 漢字を まちがえていません。プリントは 作りません。").arg(who));
        return 1;
    }
    if (write_review_pdf(review, out, faces) == sheets_result::done) return 0;
    say(QStringLiteral("PDFを書き出せませんでした。 %1").arg(QDir::toNativeSeparators(out)));
    return 1;
}

}  // namespace

bool run_sheets_command(int argc, char** argv, int& status)
{
    int at = -1;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--sheets") == 0) at = i;
    if (at < 0) return false;
    // --sheets --review NAME OUT.pdf: the review sheet of a learner's record
    const bool review = at + 1 < argc && std::strcmp(argv[at + 1], "--review") == 0;
    const int first = review ? at + 2 : at + 1;
    if (first + 1 >= argc) {
        std::fprintf(stderr, review ? "fudemaru4: --sheets --review NAME OUT.pdf\n"
                                    : "fudemaru4: --sheets SET.ka4 OUT.pdf\n");
        status = 2;
        return true;
    }
    // no window is opened: a display is neither needed nor asked for
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // standard error carries our one line, not the toolkit's notes
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    int qt_argc = 1;
    QApplication qapp(qt_argc, argv);
    install_font_substitutes();

    const QString source = QString::fromLocal8Bit(argv[first]);
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[first + 1])).absoluteFilePath();
    // the drill's face from the settings of the folder a start would use
    const program_places places =
        find_places(QCoreApplication::applicationDirPath(), qEnvironmentVariable(qPrintable(folder_variable)),
                    qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath(), QDir::currentPath());
    mkanji2 st;
    read_settings_file(st, places.program);
    sheet_faces faces;
    if (!st.font_name.isEmpty()) faces.text = st.font_name;

    if (!replaceable(out)) {
        say(QStringLiteral("PDFではないファイルは書きかえません。 %1").arg(QDir::toNativeSeparators(out)));
        status = 1;
        return true;
    }
    if (review) {
        status = review_sheet(source, places.program, out, faces);
        return true;
    }
    const QString set_path = QFileInfo(source).absoluteFilePath();
    stroke_starts strokes;
    switch (make_sheets_pdf(set_path, out, faces, &strokes)) {
    case sheets_result::done:
        status = 0;
        break;
    case sheets_result::set_unreadable:
        say(QStringLiteral("この問題は読み込めません。 %1").arg(QDir::toNativeSeparators(set_path)));
        status = 1;
        break;
    case sheets_result::output_unwritable:
        say(QStringLiteral("PDFを書き出せませんでした。 %1").arg(QDir::toNativeSeparators(out)));
        status = 1;
        break;
    }
    return true;
}
