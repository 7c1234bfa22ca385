#include "core/Settings.h"

#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <cmath>
#include <memory>

namespace Settings {
namespace {
std::unique_ptr<QSettings>& Store()
{
    static std::unique_ptr<QSettings> store;
    if (!store)
        store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, AppName, AppName);
    return store;
}

QString KeyPath(const QString& section, const QString& key)
{
    return section + "/" + key;
}
}

QString FilePath()
{
    return Store()->fileName();
}

void Reload()
{
    Store().reset();
}

QString Read(const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings& s = *Store();
    const QVariant v = s.value(KeyPath(section, key));
    if (!v.isValid())
        return defaultValue;
    // A hand-edited value with commas comes back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(", ");
    return v.toString();
}

void Write(const QString& section, const QString& key, const QString& value)
{
    QSettings& s = *Store();
    s.setValue(KeyPath(section, key), value);
    s.sync();
}

bool ParseBool(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    *ok = true;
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

double ParseNumber(const QString& text, bool* ok)
{
    return text.trimmed().toDouble(ok);
}

QString NumberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

bool ReadBool(const QString& section, const QString& key, bool defaultValue)
{
    bool ok = false;
    const bool v = ParseBool(Read(section, key, QString()), &ok);
    return ok ? v : defaultValue;
}

void WriteBool(const QString& section, const QString& key, bool value)
{
    Write(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

double ReadNumber(const QString& section, const QString& key, double defaultValue)
{
    bool ok = false;
    const double v = ParseNumber(Read(section, key, QString()), &ok);
    return ok && std::isfinite(v) ? v : defaultValue;
}

int ReadInt(const QString& section, const QString& key, int defaultValue)
{
    const double v = ReadNumber(section, key, defaultValue);
    if (v > 2147483647.0 || v < -2147483648.0)
        return defaultValue;
    return static_cast<int>(std::lround(v));
}

void WriteNumber(const QString& section, const QString& key, double value)
{
    Write(section, key, NumberText(value));
}
}
