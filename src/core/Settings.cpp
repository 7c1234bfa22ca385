/*
 * Wraps a single INI-format QSettings that is made on first access and dropped by reload, so every
 * read and write goes through one cached object under "section/key". Every value is written as
 * text and synced at once. Typed reads parse that text and fall back to the caller's default when
 * a value is missing or does not parse. Typed writes format numbers and truth values in forms the
 * readers accept back.
 */
#include "core/Settings.h"

#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <cmath>
#include <memory>

namespace Settings {
namespace {
std::unique_ptr<QSettings>& store()
{
    // The store is built lazily inside the function. reload resets the pointer, and the next call
    // builds a fresh store that reads the file again.
    static std::unique_ptr<QSettings> store;
    if (!store)
        store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, AppName, AppName);
    return store;
}

QString keyPath(const QString& section, const QString& key)
{
    return section + "/" + key;
}
}

QString filePath()
{
    return store()->fileName();
}

void reload()
{
    store().reset();
}

QString read(const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings& s = *store();
    const QVariant v = s.value(keyPath(section, key));
    if (!v.isValid())
        return defaultValue;
    // A hand-edited value with commas comes back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(", ");
    return v.toString();
}

void write(const QString& section, const QString& key, const QString& value)
{
    QSettings& s = *store();
    s.setValue(keyPath(section, key), value);
    // Syncing after each write puts the value on disk at once, so the file always holds the latest
    // value.
    s.sync();
}

bool parseBool(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    *ok = true;
    // Words are checked before numbers: "-1" and "2" read as true, "0" as false, and "yes" fails
    // with ok left false.
    if (t.compare("True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare("False", Qt::CaseInsensitive) == 0)
        return false;
    bool numOk = false;
    const double n = t.toDouble(&numOk);
    if (numOk)
        return n != 0;
    *ok = false;
    return false;
}

double parseNumber(const QString& text, bool* ok)
{
    return text.trimmed().toDouble(ok);
}

QString numberText(double value)
{
    // Whole numbers under 1e15 go through long long and print as plain digits with no fraction or
    // exponent. Other values take the shortest form that reads back exactly, such as "12.5".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool readBool(const QString& section, const QString& key, bool defaultValue)
{
    bool ok = false;
    const bool v = parseBool(read(section, key, QString()), &ok);
    return ok ? v : defaultValue;
}

void writeBool(const QString& section, const QString& key, bool value)
{
    write(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

double readNumber(const QString& section, const QString& key, double defaultValue)
{
    bool ok = false;
    const double v = parseNumber(read(section, key, QString()), &ok);
    // Infinities and NaN may parse, but here they count as failures and give the default.
    return ok && std::isfinite(v) ? v : defaultValue;
}

int readInt(const QString& section, const QString& key, int defaultValue)
{
    const double v = readNumber(section, key, defaultValue);
    // The range check comes before lround because converting an out-of-range double to int is
    // undefined. Halves round away from zero, so 2.5 gives 3.
    if (v > 2147483647.0 || v < -2147483648.0)
        return defaultValue;
    return static_cast<int>(std::lround(v));
}

void writeNumber(const QString& section, const QString& key, double value)
{
    write(section, key, numberText(value));
}
}
