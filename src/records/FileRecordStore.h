#pragma once
#include "records/FileRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// files.txt: one record per file, the record written last first.
//
// Reading never needs the lock: every rewrite writes a new file beside the
// old one and renames it over (QSaveFile), so a reader or a killed writer
// only ever sees the old file or the new one, whole. Rewrites re-read the
// file under a lock on files.txt.lock beside it, so two programs writing at
// once keep each other's records. A line that does not parse is skipped by readers,
// reported as a problem, and written back unchanged by every rewrite.
class FileRecordStore {
public:
    // Lines longer than this are not parsed (and never written).
    static constexpr qsizetype MaxLineBytes = 1 << 20;

    explicit FileRecordStore(QString filePath = defaultFilePath());

    // $XDG_DATA_HOME/Mosarq/Mosarq/files.txt: the window's AppDataLocation,
    // shared by the command-line tools whatever their application name.
    static QString defaultFilePath();
    QString filePath() const { return m_filePath; }

    // The first record for the path (paths compare exactly); none when the
    // file has none. Problems met on the way are appended to *problems.
    std::optional<FileRecord> find(const QString& path, QStringList* problems = nullptr) const;

    // Every record, newest first.
    QList<FileRecord> records(QStringList* problems = nullptr) const;

    // Puts the record first and drops every other line for its path.
    // Returns false, with a message, when files.txt could not be rewritten;
    // the file then stays as it was.
    bool save(const FileRecord& record, QString* error = nullptr);

    // Drops the records of files that are gone. A file counts as gone when
    // isGone says so (by default: the file is missing while its folder is
    // still there, so a plan on an unplugged drive keeps its record).
    bool prune(QString* error = nullptr);
    bool prune(const std::function<bool(const QString& path)>& isGone, QString* error = nullptr);
    static bool fileIsGone(const QString& path);

    // How long a rewrite waits for another program's lock.
    void setLockTimeout(int milliseconds) { m_lockTimeoutMs = milliseconds; }

    // Calls visit(line, number) for each line of files.txt's bytes, ending
    // at CR LF, LF or CR; empty lines are skipped. Stops when visit returns
    // false.
    static void forEachLine(const QByteArray& bytes, const std::function<bool(QByteArrayView, int)>& visit);

private:
    enum class ReadResult { Ok, Missing, Failed };
    ReadResult readBytes(QByteArray* bytes, QString* error) const;
    // Re-reads files.txt under the lock and writes what change() makes of
    // it; change() returns false when nothing is to be written.
    bool rewrite(const std::function<bool(const QByteArray& bytes, QByteArray* out)>& change, QString* error);
    QString problemText(int lineNumber, const QString& problem) const;
    // A record line that parses, for the path; reason says why not when it
    // does not parse.
    static bool isRecordFor(QByteArrayView line, const QString& path, const QByteArray& utf8, const QByteArray& latin1,
                            QString* reason, FileRecord* record = nullptr);
    void removeLeftovers() const;

    QString m_filePath;
    int m_lockTimeoutMs = 8000;
};
