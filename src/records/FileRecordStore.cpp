/*
 * Stores one record line per file in a text file, read without a lock and rewritten whole under an
 * exclusive flock on a ".lock" file beside it. find and records load all bytes through readBytes
 * and walk them with forEachLine. isRecordFor compares a line's raw path bytes before doing a full
 * parse, so lines for other paths cost little. save and prune both go through rewrite, which waits
 * for the lock, deletes leftover temporary files, re-reads the file, lets a callback build the new
 * bytes and commits them with QSaveFile. Lines that fail to parse are reported with their line
 * number and written back unchanged.
 */
#include "records/FileRecordStore.h"

#include "core/FileUtils.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
// Every line written ends in CR LF, whatever ending it had when read; forEachLine accepts all
// three endings.
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// The lock beside files.txt for a read-modify-write. A kernel lock on the
// file, not the lock file's existence (QLockFile): the system drops it when
// its holder dies, at whatever moment. QLockFile, killed between making
// its lock file and writing its process id into it, leaves a lock that
// nobody can tell is stale until it is 30 s old.
class FileLock {
public:
    // A failed open leaves m_fd negative, which isOpen reports; O_CLOEXEC keeps the descriptor,
    // and so the lock, out of programs this process executes.
    explicit FileLock(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
    {
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // and with it the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool isOpen() const { return m_fd >= 0; }
    // LOCK_NB makes this return false at once while another descriptor holds the lock, so rewrite
    // can poll with a timeout instead of blocking.
    bool tryLock() { return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }

private:
    int m_fd;
};

// A field may not carry the separator or a line end.
QString cleanField(QString text)
{
    // Each such character becomes one blank, so the length is unchanged: "A|B" gives "A B".
    for (QChar& c : text)
        if (c == QLatin1Char('|') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return text;
}
}

FileRecordStore::FileRecordStore(QString filePath) : m_filePath(std::move(filePath)) {}

QString FileRecordStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Mosarq/Mosarq/files.txt");
}

void FileRecordStore::forEachLine(const QByteArray& bytes, const std::function<bool(QByteArrayView, int)>& visit)
{
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype start = 0;
    // A byte-order mark some editors put first.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        start = 3;
    // Counts every line ending, empty lines included, so reported numbers match the file's own
    // lines.
    int number = 1;
    while (start < size) {
        qsizetype end = start;
        // A lone CR also ends a line.
        while (end < size && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (end > start && !visit(QByteArrayView(data + start, end - start), number))
            return;
        if (end + 1 < size && data[end] == '\r' && data[end + 1] == '\n')
            ++end;
        start = end + 1;
        ++number;
    }
}

bool FileRecordStore::isRecordFor(QByteArrayView line, const QString& path, const QByteArray& utf8,
                                  const QByteArray& latin1, QString* reason, FileRecord* record)
{
    // The reason is filled only for an oversized line or a failed split. A valid line for another
    // path returns false with reason empty, so callers report nothing for it.
    if (line.size() > MaxLineBytes) {
        *reason = QStringLiteral("it is longer than %1 bytes").arg(MaxLineBytes);
        return false;
    }
    FileRecord::Fields fields;
    if (!FileRecord::split(line, &fields, reason))
        return false;
    // Only a line whose path has the bytes of the path in UTF-8 or in
    // Latin-1 can be its record: no decoding for all the others.
    if (path.isEmpty() || (fields.path != QByteArrayView(utf8) && (latin1.isNull() || fields.path != QByteArrayView(latin1))))
        return false;
    // The byte match only narrows the search: the parsed path must still equal path exactly. A
    // parse failure here returns false without a reason.
    FileRecord r;
    if (!FileRecord::parse(line, &r) || r.path != path)
        return false;
    if (record)
        *record = std::move(r);
    return true;
}

FileRecordStore::ReadResult FileRecordStore::readBytes(QByteArray* bytes, QString* error) const
{
    QFile file(m_filePath);
    // A missing file is its own result with no error text, so readers treat it as empty and a
    // rewrite starts from empty bytes.
    if (!file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 could not be read: %2").arg(m_filePath, file.errorString());
        return ReadResult::Failed;
    }
    *bytes = file.readAll();
    // readAll can stop early on a read error; the device error tells a short read from a whole
    // one.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1 could not be read: %2").arg(m_filePath, file.errorString());
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
}

QString FileRecordStore::problemText(int lineNumber, const QString& problem) const
{
    return QStringLiteral("%1, line %2: %3. The line is skipped and kept as it is.")
        .arg(m_filePath)
        .arg(lineNumber)
        .arg(problem);
}

namespace {
// The path as a Latin-1 line would hold it; null when it has letters
// Latin-1 does not.
QByteArray latin1Bytes(const QString& path)
{
    // Returns null rather than letting toLatin1 replace such characters with '?'; isRecordFor then
    // skips the Latin-1 comparison.
    for (const QChar c : path)
        if (c.unicode() > 0xFF)
            return QByteArray();
    return path.toLatin1();
}
}

std::optional<FileRecord> FileRecordStore::find(const QString& path, QStringList* problems) const
{
    QByteArray bytes;
    QString error;
    const ReadResult r = readBytes(&bytes, &error);
    if (r == ReadResult::Failed && problems)
        problems->append(error);
    if (r != ReadResult::Ok)
        return std::nullopt;
    const QByteArray utf8 = path.toUtf8();
    const QByteArray latin1 = latin1Bytes(path);
    std::optional<FileRecord> found;
    // Stops at the first matching line, which is the newest because save puts its line first.
    // Problems in lines after it are not reported.
    forEachLine(bytes, [&](QByteArrayView line, int number) {
        QString reason;
        FileRecord record;
        if (isRecordFor(line, path, utf8, latin1, &reason, &record)) {
            found = std::move(record);
            return false;
        }
        if (!reason.isEmpty() && problems)
            problems->append(problemText(number, reason));
        return true;
    });
    return found;
}

QList<FileRecord> FileRecordStore::records(QStringList* problems) const
{
    QByteArray bytes;
    QString error;
    const ReadResult r = readBytes(&bytes, &error);
    if (r == ReadResult::Failed && problems)
        problems->append(error);
    QList<FileRecord> result;
    if (r != ReadResult::Ok)
        return result;
    // Unlike find, this parses every line with no path filter and keeps them in file order,
    // duplicates included.
    forEachLine(bytes, [&](QByteArrayView line, int number) {
        QString reason;
        FileRecord record;
        if (line.size() > MaxLineBytes)
            reason = QStringLiteral("it is longer than %1 bytes").arg(MaxLineBytes);
        else if (FileRecord::parse(line, &record, &reason))
            result.append(std::move(record));
        if (!reason.isEmpty() && problems)
            problems->append(problemText(number, reason));
        return true;
    });
    return result;
}

void FileRecordStore::removeLeftovers() const
{
    // Called under the lock: a rewrite's temporary file that is still there
    // belongs to a writer that was killed before it renamed it.
    const QFileInfo info(m_filePath);
    QDir dir = info.absoluteDir();
    // Matches the file name plus a dot and exactly six characters; Hidden and System let dot files
    // and special entries match too.
    const QStringList names =
        dir.entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        dir.remove(name);
}

bool FileRecordStore::rewrite(const std::function<bool(const QByteArray& bytes, QByteArray* out)>& change,
                              QString* error)
{
    // Returns false so each error exit is a single return.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo info(m_filePath);
    // mkpath also succeeds when the folder already exists, and creates any missing parents.
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("The folder %1 could not be made.").arg(info.absolutePath()));

    // The lock lives on a separate file because QSaveFile replaces files.txt by rename, so a lock
    // on files.txt itself would stay on the replaced file.
    FileLock lock(m_filePath + QStringLiteral(".lock"));
    if (!lock.isOpen())
        return fail(QStringLiteral("%1 could not be locked for writing.").arg(m_filePath));
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock()) {
        if (waited.elapsed() > m_lockTimeoutMs)
            return fail(QStringLiteral("%1 is being written by another program; the record was not saved.")
                            .arg(m_filePath));
        // Sleeps 500 to 1999 microseconds at random so waiting programs do not retry in step. It
        // gives up after m_lockTimeoutMs, 8000 by default, with the file untouched.
        QThread::usleep(500 + QRandomGenerator::global()->bounded(1500));
    }
    removeLeftovers();

    // Re-read under the lock: whatever another program wrote stays.
    QByteArray bytes;
    QString readError;
    // Only Failed stops here; for a missing file change() sees empty bytes, so the first save
    // creates the file.
    if (readBytes(&bytes, &readError) == ReadResult::Failed)
        return fail(readError);
    QByteArray out;
    out.reserve(bytes.size() + 256);
    // Nothing to write counts as success, and the file keeps its timestamp and contents.
    if (!change(bytes, &out))
        return true;

    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1 could not be written: %2").arg(m_filePath, file.errorString()));
    file.write(out);
    // If the write failed, commit() fails too and discards the temporary file, so files.txt stays
    // as it was. The lock is released when lock leaves scope after this.
    if (!file.commit())
        return fail(QStringLiteral("%1 could not be written: %2").arg(m_filePath, file.errorString()));
    return true;
}

bool FileRecordStore::save(const FileRecord& record, QString* error)
{
    // A record without a path is silently accepted and nothing is written.
    if (record.path.isEmpty())
        return true;
    // A line break in the path would split the record over two lines.
    if (record.path.contains(QLatin1Char('\n')) || record.path.contains(QLatin1Char('\r'))) {
        if (error)
            *error = QStringLiteral("A path with a line break cannot be recorded in %1.").arg(m_filePath);
        return false;
    }
    FileRecord clean = record;
    // Notes already hold "~" for line breaks; a stray "|" or line end would
    // break the line apart.
    clean.notes.replace(QLatin1Char('|'), QLatin1Char(' '));
    // Each '~' is turned back into a line break and the whole text is re-encoded, so breaks that
    // came as '~' and real ones end up in the same form.
    clean.notes = FileRecord::textToNotes(clean.notes.replace(QLatin1Char('~'), QLatin1Char('\n')));
    clean.style.fontName = cleanField(record.style.fontName);
    const QByteArray newLine = clean.toLine();
    // Checked before taking the lock, so notes that are too long fail without touching the file.
    if (newLine.size() > MaxLineBytes) {
        if (error)
            *error = QStringLiteral("The notes are too long to be recorded (at most %1 bytes).").arg(MaxLineBytes);
        return false;
    }
    const QByteArray utf8 = clean.path.toUtf8();
    const QByteArray latin1 = latin1Bytes(clean.path);
    return rewrite(
        [&](const QByteArray& bytes, QByteArray* out) {
            out->append(newLine);
            out->append(LineEnd);
            forEachLine(bytes, [&](QByteArrayView line, int) {
                QString reason;
                if (!isRecordFor(line, clean.path, utf8, latin1, &reason)) {
                    out->append(line);
                    out->append(LineEnd);
                }
                return true;
            });
            return true;
        },
        error);
}

bool FileRecordStore::fileIsGone(const QString& path)
{
    // An empty path counts as gone, so prune drops such a record.
    if (path.isEmpty())
        return true;
    if (FileUtils::fileExists(path))
        return false;
    // For example, "/media/usb/plan.mos" whose folder /media/usb is missing returns false and
    // keeps its record. A missing file in an existing folder returns true.
    return QFileInfo(QFileInfo(path).absolutePath()).isDir();
}

bool FileRecordStore::prune(QString* error)
{
    return prune(&FileRecordStore::fileIsGone, error);
}

bool FileRecordStore::prune(const std::function<bool(const QString& path)>& isGone, QString* error)
{
    // With no file there is nothing to prune; this also avoids creating the folder and the lock
    // file.
    if (!QFileInfo::exists(m_filePath))
        return true;
    return rewrite(
        [&](const QByteArray& bytes, QByteArray* out) {
            bool dropped = false;
            forEachLine(bytes, [&](QByteArrayView line, int) {
                FileRecord record;
                // Only lines that parse and whose path isGone are dropped. Oversized or unparsable
                // lines are kept. If nothing is dropped, change returns false and nothing is
                // written.
                if (line.size() <= MaxLineBytes && FileRecord::parse(line, &record) && isGone(record.path)) {
                    dropped = true;
                } else {
                    out->append(line);
                    out->append(LineEnd);
                }
                return true;
            });
            return dropped;
        },
        error);
}
