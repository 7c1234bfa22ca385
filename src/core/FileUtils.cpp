/*
 * Helpers for paths and files: a private temporary folder made on first use, whole-file reads,
 * splitting paths at slashes, a file test and clamped centring arithmetic. Only the temporary
 * folder holds state, and it lives until the program exits.
 */
#include "core/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

namespace FileUtils {
QString tempFolder()
{
    // The static QTemporaryDir is made once; its destructor at program exit removes the folder.
    // Permissions are narrowed to the owner alone.
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/mosarq-XXXXXX");
        if (dir->isValid())
            QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir->path() + "/";
}

QByteArray readWholeFileBytes(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return {};
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFile::NoError && error)
        *error = f.errorString();
    return bytes;
}

QString fileBaseName(const QString& path)
{
    // Without a slash, lastIndexOf gives -1 and mid(0) keeps the whole text. "a/b.tar.gz" gives
    // "b", because the cut is at the first full stop.
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    const int dot = name.indexOf('.');
    return dot < 0 ? name : name.left(dot);
}

QString folderOfPath(const QString& path)
{
    const int slash = path.lastIndexOf('/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString fileTitle(const QString& path)
{
    // Either separator counts. With neither, cut is -1 and the whole path comes back.
    const int cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(cut + 1);
}

QPoint centerInContainer(QPoint current, QSize c, QSize k, bool horizontally, bool vertically)
{
    QPoint p = current;
    // Example: a child 300 wide in a container 200 wide gives -50, which is clamped to 0 so the
    // child's left edge stays visible.
    if (horizontally)
        p.setX((k.width() - c.width()) / 2);
    if (vertically)
        p.setY((k.height() - c.height()) / 2);
    if (p.x() < 0)
        p.setX(0);
    if (p.y() < 0)
        p.setY(0);
    return p;
}

bool fileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}
}
