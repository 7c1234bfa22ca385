/*
 * Reads and writes one line of files.txt: eight "|"-separated fields, split from the right so the
 * path may itself hold "|". split checks that width, colours and font size are numbers; parse then
 * decodes the text fields as UTF-8, or as Latin-1 when the line is not valid UTF-8, and reads the
 * numbers. toLine joins the fields back as UTF-8. formatWidth and parseWidth turn the width into
 * its stored text and back, and the notes helpers turn "~" into line breaks and back.
 */
#include "records/FileRecord.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace {
const char Sep = '|';
constexpr int FieldCount = 8;

// Only blanks and tabs are trimmed; any other whitespace stays and makes a number field fail.
QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v.chop(1);
    return v;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits with at most one decimal separator ("12.", ".5", "3,5", ".").
bool isWidth(QByteArrayView v)
{
    v = trimmed(v);
    // More than 32 bytes is refused; a lone "." passes and parseWidth later reads it as 0.
    if (v.isEmpty() || v.size() > 32)
        return false;
    bool separator = false;
    for (const char c : v) {
        if (c == '.' || c == ',') {
            if (separator)
                return false;
            separator = true;
        } else if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

// A signed 32-bit whole number.
bool parseInt32(QByteArrayView v, qint32* value)
{
    v = trimmed(v);
    // One leading "+" or "-" is allowed, and it is not counted in the 10-digit limit.
    bool negative = false;
    if (!v.isEmpty() && (v.front() == '-' || v.front() == '+')) {
        negative = v.front() == '-';
        v = v.sliced(1);
    }
    // At most 10 digits keeps n below 10^10, well inside qint64, before the range check.
    if (v.isEmpty() || v.size() > 10)
        return false;
    qint64 n = 0;
    for (const char c : v) {
        if (!isDigit(c))
            return false;
        n = n * 10 + (c - '0');
    }
    if (negative)
        n = -n;
    // Example: "2147483648" is out of range and fails, while "-2147483648" is the minimum and
    // passes.
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return false;
    if (value)
        *value = qint32(n);
    return true;
}

// Whole points; a size once stored with decimals (8.25) is rounded.
bool parseFontSize(QByteArrayView v, int* value)
{
    v = trimmed(v);
    // Checked as a width, so "8,25" passes: the comma becomes a point and 8.25 rounds to 8; a lone
    // "." reads as 0.
    if (!isWidth(v) || v.size() > 8)
        return false;
    if (value) {
        const double d = QByteArray(v.data(), v.size()).replace(',', '.').toDouble();
        *value = int(std::lround(d));
    }
    return true;
}

QString decode(QByteArrayView v, bool latin1)
{
    return latin1 ? QString::fromLatin1(v) : QString::fromUtf8(v);
}

QString shown(QByteArrayView v)
{
    // Only the first 40 bytes of a field go into an error message.
    return QString::fromUtf8(v.first(std::min<qsizetype>(v.size(), 40)));
}
}

bool FileRecord::isValidUtf8(QByteArrayView bytes)
{
    // Each lead byte fixes how many continuation bytes follow; 0xC0, 0xC1 and 0xF5 and above are
    // never valid leads.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        char32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The lead and its continuations must all lie before end: with more == 2 and only 2 bytes
        // left, the sequence is cut off.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

bool FileRecord::split(QByteArrayView line, Fields* fields, QString* reason)
{
    // Stores the reason when one is asked for and yields false, so each check can end with return
    // fail(...).
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // The seven separators from the right.
    QByteArrayView parts[FieldCount];
    qsizetype end = line.size();
    // Each pass takes the last "|" left of end, filling parts[7] down to parts[1]; what is left is
    // the path. Example: "a|b|1.|in|n|0|0|f|8" leaves "a|b" as the path.
    for (int i = FieldCount - 1; i > 0; --i) {
        const qsizetype sep = line.first(end).lastIndexOf(Sep);
        // With i separators still to find, FieldCount - i fields were found: a line with no "|"
        // reports 1 of the 8.
        if (sep < 0)
            return fail(QStringLiteral("it has %1 of the 8 fields").arg(FieldCount - i));
        parts[i] = line.sliced(sep + 1, end - sep - 1);
        end = sep;
    }
    parts[0] = line.first(end);
    Fields f{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], parts[7]};
    // Unit, notes and font name are taken as they are; only the four number fields are checked.
    if (!isWidth(f.width))
        return fail(QStringLiteral("the width \"%1\" is not a number").arg(shown(f.width)));
    if (!parseInt32(f.backColor, nullptr))
        return fail(QStringLiteral("the background colour \"%1\" is not a whole number").arg(shown(f.backColor)));
    if (!parseInt32(f.foreColor, nullptr))
        return fail(QStringLiteral("the text colour \"%1\" is not a whole number").arg(shown(f.foreColor)));
    if (!parseFontSize(f.fontSize, nullptr))
        return fail(QStringLiteral("the font size \"%1\" is not a number").arg(shown(f.fontSize)));
    if (fields)
        *fields = f;
    return true;
}

bool FileRecord::parse(QByteArrayView line, FileRecord* record, QString* reason)
{
    Fields f;
    if (!split(line, &f, reason))
        return false;
    // Paths written by older programs come in Latin-1.
    const bool latin1 = !isValidUtf8(line);
    FileRecord r;
    r.path = decode(f.path, latin1);
    // The width keeps its text, only trimmed and with a comma made a point: "3,5" becomes "3.5".
    r.width = QString::fromLatin1(trimmed(f.width)).replace(QLatin1Char(','), QLatin1Char('.'));
    r.unit = Units::fromSymbol(QString::fromLatin1(trimmed(f.unit)));
    r.notes = decode(f.notes, latin1);
    // These parses follow split's checks of the same fields, so their results are not tested.
    parseInt32(f.backColor, &r.style.backColor);
    parseInt32(f.foreColor, &r.style.foreColor);
    r.style.fontName = decode(f.fontName, latin1);
    parseFontSize(f.fontSize, &r.style.fontSize);
    *record = std::move(r);
    return true;
}

double FileRecord::widthValue() const
{
    double v = 0;
    // A width text that does not parse counts as 0.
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
    // A "|" in the path comes back whole, since split counts the other seven fields from the
    // right.
    return fields.join(Sep).toUtf8();
}

QString FileRecord::formatWidth(float width)
{
    // Whole hundredths, halves away from zero: 10.125 in is "10.13".
    if (!std::isfinite(width) || width <= 0)
        return QStringLiteral(".");
    // Example: 20.456 gives 2046 cents, whole 20 and fraction 46, so "20.46"; a positive width
    // under half a hundredth gives 0 cents and ".".
    const long long cents = std::llround(double(width) * 100.0);
    const long long whole = cents / 100;
    const int fraction = int(cents % 100);
    // No leading 0: 0.5 gives 50 cents and whole 0, so the text starts at the point, and the
    // chopped fraction makes ".5".
    QString text = whole > 0 ? QString::number(whole) : QString();
    text += QLatin1Char('.');
    // A zero fraction leaves only the trailing point, as in "12."; one trailing 0 is chopped, so
    // 10.5 gives "10.5", not "10.50".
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
    // A lone separator holds no digits and reads as 0.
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
    // Every "~" becomes a line feed; notes without "~" come back unchanged.
    return text.replace(QLatin1Char('~'), QLatin1Char('\n'));
}

QString FileRecord::textToNotes(const QString& text)
{
    // Separators are blanked first, so a "~" typed by the user is never taken for a line break
    // later.
    QString notes = withoutSeparators(text);
    // CRLF is replaced before its parts, so one Windows line end gives one "~", not two.
    notes.replace(QLatin1String("\r\n"), QLatin1String("~"));
    // Lone CR and LF, and the Unicode line and paragraph separators, each become one "~".
    for (const QChar lineBreak : {QChar(u'\r'), QChar(u'\n'), QChar(0x2028), QChar(0x2029)})
        notes.replace(lineBreak, QLatin1Char('~'));
    return notes;
}

QString FileRecord::withoutSeparators(QString text)
{
    // Both "~" and "|" become a blank, one for one, so the text keeps its length.
    for (QChar& c : text)
        if (isSeparator(c))
            c = QLatin1Char(' ');
    return text;
}
