#pragma once
#include <QString>

// The one settings accessor. Values live in a per-user INI file
// (organisation and application "Mosarq"), every value stored as text.
// Reads never fail: a missing key or a value that does not convert gives
// the default.
namespace Settings {
inline constexpr const char* AppName = "Mosarq";

QString read(const QString& section, const QString& key, const QString& defaultValue = QString());
void write(const QString& section, const QString& key, const QString& value);

// Truth values are written as "True"/"False" and read back also from
// 0 / -1 (and any other whole number: non-zero is true).
bool readBool(const QString& section, const QString& key, bool defaultValue);
void writeBool(const QString& section, const QString& key, bool value);

// Numbers are written in the shortest decimal form ("1000", "12.5").
double readNumber(const QString& section, const QString& key, double defaultValue);
int readInt(const QString& section, const QString& key, int defaultValue);
void writeNumber(const QString& section, const QString& key, double value);

// Text forms, exposed for the tests and for callers that convert by hand.
QString numberText(double value);
bool parseBool(const QString& text, bool* ok);
double parseNumber(const QString& text, bool* ok);

// Path of the backing file (for diagnostics and tests).
QString filePath();
// Drops the cached store so that the next access re-reads the file.
void reload();
}
