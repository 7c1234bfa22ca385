/*
 * Renders a text file as a picture: the bytes are decoded, line breaks and tabs normalised, every
 * line measured in a fixed font, the size checked against the memory budget, then each line drawn
 * black on white.
 */
#include "formats/readers/TextFileReader.h"

#include "core/FileUtils.h"
#include "formats/MemoryBudget.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

bool TextFileReader::canRead(const QString& path) const
{
    return lastFour(path) == QLatin1String(".TXT");
}

ReadResult TextFileReader::read(const QString& path, const ReadOptions&) const
{
    if (auto problem = unreadable(path))
        return *problem;
    QString error;
    const QByteArray bytes = FileUtils::readWholeFileBytes(path, &error);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence makes the whole file fall back to Latin-1, which maps every byte
    // to a character.
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    // CRLF is replaced first so that its CR does not become a second line break.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Each tab becomes eight spaces, not a stop at the next multiple of eight.
    text.replace(QLatin1Char('\t'), QLatin1String("        "));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final newline would leave an empty last line; an empty file still keeps its single empty
    // line, so the picture is one blank line high.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();

    // A fixed user-interface face, black on white.
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    QImage probe(1, 1, QImage::Format_RGB32);
    // The metrics are taken on an image device like the one drawn on, so measured widths match
    // what the painter draws later.
    const QFontMetrics fm(font, &probe);
    qint64 width = 1;
    for (const QString& l : lines)
        width = std::max<qint64>(width, fm.horizontalAdvance(l));
    const qint64 height = std::max<qint64>(1, qint64(lines.size()) * fm.lineSpacing());
    // Besides the budget, height is capped at 524272 pixels (32767 × 16); the reported size clamps
    // height into an int.
    if (!MemoryBudget::fits(width, height, 4.0) || height > 32767 * 16)
        return ReadResult::tooLarge(QSize(int(width), int(std::min<qint64>(height, INT_MAX))));
    QImage img(int(width), int(height), QImage::Format_RGB32);
    if (img.isNull())
        return ReadResult::tooLarge(QSize(int(width), int(height)));
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::black);
        // drawText takes the baseline, so adding the ascent puts line i's top at i times the line
        // spacing.
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(0, i * fm.lineSpacing() + fm.ascent(), lines[i]);
    }
    return ReadResult::picture(std::move(img), "text");
}
