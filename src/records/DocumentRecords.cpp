/*
 * Keeps the selected document's notes and passes reads and writes of a file's record to a
 * FileRecordStore, gathering what the user must be told. load fills the notes from a found record;
 * save builds a record from the notes with the given width and unit.
 */
#include "records/DocumentRecords.h"

DocumentRecords::DocumentRecords(QString filePath) : m_store(std::move(filePath)) {}

void DocumentRecords::clearNotes()
{
    m_notes.text.clear();
    m_notes.changed = false;
}

std::optional<FileRecord> DocumentRecords::load(const QString& path)
{
    m_notes.text.clear();
    if (path.isEmpty())
        return std::nullopt;
    QStringList problems;
    const std::optional<FileRecord> record = m_store.find(path, &problems);
    // Reported once per object: at most five lines shown, then a count of the rest, so 8 problems
    // give five lines and "... and 3 more lines like these.".
    if (!problems.isEmpty() && !m_problemsReported) {
        m_problemsReported = true;
        constexpr int Shown = 5;
        QStringList text = problems.mid(0, Shown);
        if (problems.size() > Shown)
            text << QStringLiteral("... and %1 more lines like these.").arg(problems.size() - Shown);
        m_messages << text.join(QLatin1Char('\n'));
    }
    if (record) {
        m_notes.text = record->notes;
        m_notes.style = record->style;
    }
    return record;
}

bool DocumentRecords::save(const QString& path, float width, Unit unit)
{
    // An empty path counts as success, so a document without a file writes nothing and reports
    // nothing.
    if (path.isEmpty())
        return true;
    FileRecord r;
    r.path = path;
    r.width = FileRecord::formatWidth(width);
    r.unit = unit;
    r.notes = m_notes.text;
    r.style = m_notes.style;
    QString error;
    if (!m_store.save(r, &error)) {
        m_messages << error;
        return false;
    }
    return true;
}

bool DocumentRecords::prune()
{
    return m_store.prune();
}

QStringList DocumentRecords::takeMessages()
{
    QStringList m;
    // Swapping hands the messages over and leaves the list empty, so each is returned only once.
    m.swap(m_messages);
    return m;
}
