#pragma once
#include "records/FileRecordStore.h"
#include "records/NotesRecord.h"

#include <QStringList>
#include <optional>

// The main window's side of files.txt: the selected document's notes, and
// reading and writing the record of a document's file.
class DocumentRecords {
public:
    explicit DocumentRecords(QString filePath = FileRecordStore::defaultFilePath());

    QString filePath() const { return m_store.filePath(); }
    NotesRecord& notes() { return m_notes; }

    // A new document without a file has no notes.
    void clearNotes();

    // Opening a file or selecting its tab: the notes' text is emptied (their
    // style stays), then the file's record, when it has one, gives the
    // notes; the caller puts its width and unit into the scale box.
    std::optional<FileRecord> load(const QString& path);

    // Closing, Save As and saved notes: the record of the path from the
    // physical width, the unit and the notes. Nothing for an empty path.
    bool save(const QString& path, float width, Unit unit);

    // At the end of the program: records of deleted files go.
    bool prune();

    // What the user should be told and has not been yet: a write that
    // failed, and the lines of files.txt that cannot be read (once a run:
    // they stay in the file and would otherwise come up on every opening).
    QStringList takeMessages();

private:
    FileRecordStore m_store;
    NotesRecord m_notes;
    bool m_problemsReported = false;
    QStringList m_messages;
};
