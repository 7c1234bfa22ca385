#include "records/FileRecord.h"

#include <QStringList>
#include <cmath>

namespace {
const QChar Sep = QLatin1Char('|');
// The fields after the path; the path takes whatever is left on the left,
// so a path holding "|" still reads back whole.
constexpr int FieldsAfterPath = 7;

bool parseColour(const QString& text, qint32* value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

bool parseFontSize(const QString& text, int* value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0 || v > 10000)
        return false;
    *value = int(std::lround(v));
    return true;
}
}

double FileRecord::widthValue() const
{
    double v = 0;
    return parseWidth(width, &v) ? v : 0;
}

QByteArray FileRecord::toLine() const
{
    const QStringList fields = {path,
                                width,
                                Units::symbol(unit),
                                notes,
                                QString::number(style.backColor),
                                QString::number(style.foreColor),
                                style.fontName,
                                QString::number(style.fontSize)};
    return fields.join(Sep).toUtf8();
}

bool FileRecord::parse(const QString& line, FileRecord* record, QString* reason)
{
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    QStringList f = line.split(Sep);
    if (f.size() < FieldsAfterPath + 1)
        return fail(QStringLiteral("it has %1 of the 8 fields").arg(f.size()));
    const QStringList rest = f.mid(f.size() - FieldsAfterPath);
    f.resize(f.size() - FieldsAfterPath);
    FileRecord r;
    r.path = f.join(Sep);
    double width = 0;
    if (!parseWidth(rest.at(0), &width))
        return fail(QStringLiteral("the width \"%1\" is not a number").arg(rest.at(0)));
    r.width = rest.at(0).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    r.unit = Units::fromSymbol(rest.at(1).trimmed());
    r.notes = rest.at(2);
    if (!parseColour(rest.at(3), &r.style.backColor))
        return fail(QStringLiteral("the background colour \"%1\" is not a whole number").arg(rest.at(3)));
    if (!parseColour(rest.at(4), &r.style.foreColor))
        return fail(QStringLiteral("the text colour \"%1\" is not a whole number").arg(rest.at(4)));
    r.style.fontName = rest.at(5);
    if (!parseFontSize(rest.at(6), &r.style.fontSize))
        return fail(QStringLiteral("the font size \"%1\" is not a number").arg(rest.at(6)));
    *record = r;
    return true;
}

QString FileRecord::formatWidth(float width)
{
    // Whole hundredths, halves away from zero: 10.125 in is "10.13".
    if (!std::isfinite(width) || width <= 0)
        return QStringLiteral(".");
    const long long cents = std::llround(double(width) * 100.0);
    const long long whole = cents / 100;
    const int fraction = int(cents % 100);
    QString text = whole > 0 ? QString::number(whole) : QString();
    text += QLatin1Char('.');
    if (fraction != 0) {
        text += QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    return text;
}

bool FileRecord::parseWidth(const QString& text, double* value)
{
    // Digits with at most one separator; older files may carry a comma.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 32)
        return false;
    QString normal;
    normal.reserve(t.size() + 1);
    bool separator = false;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            normal += c;
        } else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !separator) {
            separator = true;
            normal += QLatin1Char('.');
        } else {
            return false;
        }
    }
    if (normal == QLatin1String(".")) {
        *value = 0;
        return true;
    }
    if (normal.endsWith(QLatin1Char('.')))
        normal += QLatin1Char('0');
    if (normal.startsWith(QLatin1Char('.')))
        normal.prepend(QLatin1Char('0'));
    bool ok = false;
    const double v = normal.toDouble(&ok);
    if (ok)
        *value = v;
    return ok;
}

QString FileRecord::notesToText(const QString& notes)
{
    QString text = notes;
    return text.replace(QLatin1Char('~'), QLatin1Char('\n'));
}

QString FileRecord::textToNotes(const QString& text)
{
    QString notes = withoutSeparators(text);
    notes.replace(QLatin1String("\r\n"), QLatin1String("~"));
    for (const QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(0x2028), QChar(0x2029)})
        notes.replace(lineBreak, QLatin1Char('~'));
    return notes;
}

QString FileRecord::withoutSeparators(QString text)
{
    for (QChar& c : text)
        if (isSeparator(c))
            c = QLatin1Char(' ');
    return text;
}
