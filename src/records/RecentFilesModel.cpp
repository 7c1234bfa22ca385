/*
 * Keeps a filtered copy of the file records and shows them as a two-column table with display text
 * only. popupText turns a row's notes into the text the pop-up shows.
 */
#include "records/RecentFilesModel.h"

RecentFilesModel::RecentFilesModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecentFilesModel::setRecords(const QList<FileRecord>& records)
{
    beginResetModel();
    m_records.clear();
    for (const FileRecord& r : records)
        if (!r.path.isEmpty())
            m_records.append(r);
    endResetModel();
}

int RecentFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int RecentFilesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant RecentFilesModel::data(const QModelIndex& index, int role) const
{
    // Only the row is checked; any column other than 0 yields the notes.
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const FileRecord& r = m_records.at(index.row());
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? r.path : FileRecord::notesToText(r.notes);
    return {};
}

QVariant RecentFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section == 0 ? QStringLiteral("File") : QStringLiteral("Notes");
    return {};
}

QString RecentFilesModel::popupText(int row) const
{
    // A row out of range gives an empty string, not the no-notes message.
    return row >= 0 && row < m_records.size() ? popupText(m_records.at(row).notes) : QString();
}

QString RecentFilesModel::popupText(const QString& notes)
{
    if (notes.isEmpty())
        return QStringLiteral("No notes for this file.");
    return FileRecord::notesToText(notes);
}
