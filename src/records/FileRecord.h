#pragma once
#include "core/Units.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// How a file's notes look: colours as signed 32-bit values (0x00BBGGRR for
// a colour, 0x80000000 | index for one of the desktop's own colours), font
// by family name and whole points.
struct NotesStyle {
    static constexpr qint32 WindowBackground = qint32(0x80000005); // -2147483643
    static constexpr qint32 WindowText = qint32(0x80000008);       // -2147483640

    qint32 backColor = WindowBackground;
    qint32 foreColor = WindowText;
    QString fontName;
    int fontSize = 0;

    bool operator==(const NotesStyle& o) const
    {
        return backColor == o.backColor && foreColor == o.foreColor && fontName == o.fontName &&
               fontSize == o.fontSize;
    }
    bool operator!=(const NotesStyle& o) const { return !(*this == o); }
};

// What files.txt remembers for one file: one line of eight "|"-separated
// fields: path, width, unit, notes, back colour, fore colour, font name,
// font size.
struct FileRecord {
    QString path;
    QString width;          // as written, "12." or ".5"; goes into the scale box as it is
    Unit unit = Unit::Inch;
    QString notes;          // line breaks stored as "~"
    NotesStyle style;

    // The width as a number (0 when the text holds none).
    double widthValue() const;

    // The line without its line end, UTF-8.
    QByteArray toLine() const;

    // The eight fields of one line, not yet decoded. The seven after the
    // path are counted from the right, so a path holding "|" stays whole.
    struct Fields {
        QByteArrayView path, width, unit, notes, backColor, foreColor, fontName, fontSize;
    };
    // Finds the fields of a line (no line end) and checks that the numbers
    // are numbers. On failure returns false and says why.
    static bool split(QByteArrayView line, Fields* fields, QString* reason = nullptr);
    // Parses a whole line: UTF-8, or Latin-1 when the line is not valid UTF-8.
    static bool parse(QByteArrayView line, FileRecord* record, QString* reason = nullptr);
    static bool isValidUtf8(QByteArrayView bytes);

    // "##.##": at most two decimals, no leading 0 and a trailing point for
    // whole numbers: 12 -> "12.", 0.5 -> ".5", 20.456 -> "20.46".
    static QString formatWidth(float width);
    // True when the text is a width as files.txt holds it ("12.", ".5", "3,5").
    static bool parseWidth(const QString& text, double* value);

    // Notes as files.txt holds them ("~" for line breaks) to text and back.
    // The way back drops the separators "~" and "|" (a blank instead).
    static QString notesToText(const QString& notes);
    static QString textToNotes(const QString& text);
    // The two characters notes may not hold.
    static bool isSeparator(QChar c) { return c == QLatin1Char('~') || c == QLatin1Char('|'); }
    // Pasted text with each separator replaced by a blank.
    static QString withoutSeparators(QString text);
};
