/*
 * Parses the text of coordinate files into an Airfoil. loadDat decodes the bytes, normalises line
 * ends, tabs and spaces, and reads each line either as text (the name or notes) or as a point row
 * taken from its first two fields. Rows go to the upper table until a row's x exceeds the x of the
 * last upper row; from then on every row goes to the lower table. loadDatFile and loadPastedText
 * feed it the bytes of a file or of clipboard text.
 */
#include "airfoil/AirfoilReader.h"

#include "core/FileUtils.h"

#include <QStringDecoder>
#include <QStringList>

namespace AirfoilReader {

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString collapseSpaces(const QString& text)
{
    int from = 0;
    int to = text.size();
    // Example: "  1.0   0.5 " becomes "1.0 0.5".
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    QString out;
    out.reserve(to - from);
    for (int i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out.append(c);
    }
    return out;
}

double leadingNumber(const QString& text)
{
    // Example: "1.0abc" gives 1.0, and "x" gives 0.
    const int len = Airfoil::numberPrefixLength(text);
    if (len == 0)
        return 0.0;
    double v = 0.0;
    if (!Airfoil::readNumber(text.left(len), &v))
        return 0.0;
    return v;
}

Airfoil loadDat(const QByteArray& bytes, const QString& baseName)
{
    Airfoil a;
    a.name = baseName;
    a.upper.clear();
    a.lower.clear();

    // Starting at 100 means a first row starts the lower surface only when its x is above 100.
    double previousUpperX = 100.0;
    bool lowerSurface = false;

    QString text = decodeText(bytes);
    // CR LF is replaced first, so it becomes one line end and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));

    for (int lineNo = 0; lineNo < lines.size(); ++lineNo) {
        QString line = lines.at(lineNo);
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        line = collapseSpaces(line);
        const QStringList fields = line.split(QLatin1Char(' '));

        // The head is the first field of a line that has at least two.
        const QString head = fields.size() >= 2 ? fields.at(0) : QString();

        // Every line takes part in the split test; a text line counts as 0.
        // Once on the lower surface, the file stays there.
        if (previousUpperX < leadingNumber(head))
            lowerSurface = true;

        // A line with one field has an empty head, so it is read as text.
        if (head.isEmpty() || !Airfoil::readNumber(head, nullptr)) {
            if (line.isEmpty())
                continue;
            // Only a first line may become the name; blank lines are skipped wherever they are.
            if (lineNo == 0)
                a.name = line;
            else
                a.notes += line + QLatin1String("\r\n");
            continue;
        }

        // Fields after the second are ignored.
        const AirfoilRow row{fields.at(0), fields.at(1)};
        if (lowerSurface) {
            a.lower.append(row);
        } else {
            a.upper.append(row);
            previousUpperX = leadingNumber(head);
        }
    }
    return a;
}

Airfoil loadDatFile(const QString& path, QString* error)
{
    QString why;
    QByteArray bytes = FileUtils::readWholeFileBytes(path, &why);
    if (!why.isEmpty()) {
        // Half a file would split into a wrong outline: treat it as unreadable.
        bytes.clear();
        if (error)
            *error = why;
    }
    return loadDat(bytes, FileUtils::fileBaseName(path));
}

Airfoil loadPastedText(const QString& text)
{
    // The text is handed over as UTF-8, which decodeText reads back unchanged.
    return loadDat((text + QLatin1String("\r\n")).toUtf8(), QStringLiteral("pasteairfoil"));
}
}
