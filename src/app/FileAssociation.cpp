/*
 * Writes two files under the user's generic data folder so the desktop knows the plan file type: a
 * shared-mime-info package that maps the .cvm pattern to a MIME type, and a desktop entry that
 * starts the given executable with the file. A file already holding the same bytes is left alone,
 * and the MIME database is refreshed in the background when its tool is found.
 */
#include "app/FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace FileAssociation {
namespace {
// True at once when the file already holds exactly these bytes; otherwise it truncates and writes,
// and is true only when every byte was written.
bool writeIfDifferent(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly) && f.readAll() == content)
        return true;
    f.close();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(content) == content.size();
}
}

bool registerPlanFileType(const QString& executablePath)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // With no writable data location nothing is written.
    if (data.isEmpty())
        return false;
    const QString mimeDir = data + "/mime/packages";
    const QString appDir = data + "/applications";
    if (!QDir().mkpath(mimeDir) || !QDir().mkpath(appDir))
        return false;

    const QByteArray mime =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-mosarq-document\">\n"
        "    <comment>Corvane Models Plan</comment>\n"
        "    <glob pattern=\"*.cvm\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    // The desktop entry quotes the program path as the format asks; the file is
    // the one argument (%f).
    QString exec = executablePath;
    // Backslashes are doubled before quotes are escaped, so the backslash added before a quote is
    // not doubled again; a path a"b becomes a\"b.
    exec.replace('\\', "\\\\").replace('"', "\\\"");
    const QByteArray desktop = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Mosarq\n"
        "Comment=Print pictures at true size over many pages\n"
        "Exec=\"%1\" %f\n"
        "Icon=mosarq\n"
        "Terminal=false\n"
        "Categories=Graphics;\n"
        "MimeType=application/x-mosarq-document;\n").arg(exec).toUtf8();

    bool ok = writeIfDifferent(mimeDir + "/mosarq-document.xml", mime);
    // Both writes run even when the first fails; ok stays true only when both succeed.
    ok = writeIfDifferent(appDir + "/mosarq.desktop", desktop) && ok;
    // Refresh the desktop's caches when the tools are there; no wait on them.
    if (!QStandardPaths::findExecutable("update-mime-database").isEmpty())
        QProcess::startDetached("update-mime-database", {data + "/mime"});
    return ok;
}
}
