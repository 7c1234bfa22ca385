#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// The Open dialog's list of file types and the FileFilter setting.
namespace OpenFilter {
struct Entry {
    QString description;
    QString patterns; // ";"-separated, as listed
};

// The 29 entries, in order; entry numbers are 1-based.
const QVector<Entry>& entries();
// Qt's name-filter form: "Description (pattern pattern ...)", both letter
// cases of each extension so that the filters work on a case-sensitive system.
QStringList nameFilters();
// The 1-based number of a name filter from nameFilters(); 1 when unknown.
int numberOf(const QString& nameFilter);

// FileFilter in section "Settings" (default "1"); out-of-range values give 1.
int readFileFilter();
void writeFileFilter(int number);
}
