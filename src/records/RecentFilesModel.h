#pragma once
#include "records/FileRecord.h"

#include <QAbstractTableModel>
#include <QList>

// The records of files.txt as the Recent Files window lists them: one row
// per record with a path, newest first; column 0 the path (header "File"),
// column 1 the notes with their line breaks.
class RecentFilesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecentFilesModel(QObject* parent = nullptr);

    void setRecords(const QList<FileRecord>& records);
    const FileRecord& record(int row) const { return m_records.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // What the notes pop-up shows for a row.
    QString popupText(int row) const;
    static QString popupText(const QString& notes);

private:
    QList<FileRecord> m_records;
};
