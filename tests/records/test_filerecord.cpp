/*
 * Tests the single files.txt line of FileRecord. It covers how a width is written and read back,
 * and how a record becomes eight "|"-separated fields and is parsed again, with a reason when that
 * fails. It also covers how note text with line breaks maps to one line with "~" and back.
 */
#include "records/FileRecord.h"

#include <gtest/gtest.h>

// The width field as files.txt writes it, and what reading makes of it.
TEST(FileRecordWidth, FormatsAtMostTwoDecimalsWithoutLeadingZero)
{
    // A width keeps at most two decimals, rounded: 10.125 gives "10.13" and 0.995 gives "1.".
    // 0.004 rounds to nothing and leaves ".", which still reads back as a number. The round trip
    // may therefore be off by up to 0.005, plus a little for float error.
    const struct {
        float width;
        const char* text;
    } cases[] = {
        {12.0f, "12."},     {0.5f, ".5"},         {20.456f, "20.46"}, {1234.5f, "1234.5"},
        {10.125f, "10.13"}, {0.004f, "."},        {0.995f, "1."},     {841.0f, "841."},
        {99.999f, "100."},  {0.05f, ".05"},       {7.1f, "7.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileRecord::formatWidth(c.width), QString::fromLatin1(c.text)) << c.width;
        double back = -1;
        ASSERT_TRUE(FileRecord::parseWidth(QString::fromLatin1(c.text), &back)) << c.text;
        EXPECT_NEAR(back, c.width, 0.005 + 1e-6) << c.text;
    }
}

TEST(FileRecordWidth, ReadsOnlyNumbers)
{
    // A comma counts as the decimal point and blanks around the number are allowed. A sign, an
    // exponent, a unit, a second point or a non-number makes the text unreadable.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12.", true, 12},  {".5", true, 0.5},  {"20,46", true, 20.46}, {" 7 ", true, 7},
        {"", false, 0},     {"abc", false, 0},  {"1.2.3", false, 0},    {"-3", false, 0},
        {"12mm", false, 0}, {"1e3", false, 0},  {"nan", false, 0},
    };
    for (const auto& c : cases) {
        double v = -1;
        EXPECT_EQ(FileRecord::parseWidth(QString::fromLatin1(c.text), &v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

// A whole record: the exact line and the way back.
TEST(FileRecordLine, WritesEightFieldsAndReadsThemBack)
{
    FileRecord r;
    r.path = QStringLiteral("/home/zoë/Pläne/wing ribs 1.png");
    r.width = FileRecord::formatWidth(12);
    r.unit = Unit::Inch;
    r.notes = FileRecord::textToNotes(QStringLiteral("Print at 100%\nTape along the spar"));
    // Colours are written as signed decimal numbers, negative ones included, as the expected line
    // shows.
    r.style.backColor = -2147483643;
    r.style.foreColor = 255;
    r.style.fontName = QStringLiteral("DejaVu Sans");
    r.style.fontSize = 10;

    // The path is written as UTF-8, so its umlauts survive the trip below.
    const QByteArray line = r.toLine();
    EXPECT_EQ(QString::fromUtf8(line),
              QStringLiteral("/home/zoë/Pläne/wing ribs 1.png|12.|in|Print at 100%~Tape along the spar|"
                             "-2147483643|255|DejaVu Sans|10"));

    FileRecord back;
    ASSERT_TRUE(FileRecord::parse(line, &back));
    EXPECT_EQ(back.path, r.path);
    EXPECT_EQ(back.width, QStringLiteral("12."));
    EXPECT_EQ(back.unit, Unit::Inch);
    EXPECT_EQ(FileRecord::notesToText(back.notes), QStringLiteral("Print at 100%\nTape along the spar"));
    EXPECT_EQ(back.style, r.style);
}

TEST(FileRecordLine, ParsesOrSaysWhyNot)
{
    // Every failing case must give a reason containing its text fragment, which names the field
    // count or the field that failed.
    const struct {
        const char* line;
        bool ok;
        const char* path;
        const char* reasonPart;
    } cases[] = {
        {"/p/a.png|.5|mm||-2147483643|-2147483640|Sans|8", true, "/p/a.png", ""},
        // A path may hold "|" on this system: the seven fields are counted from the right.
        {"/p/a|b.png|3.|in|n|0|0|Sans|8", true, "/p/a|b.png", ""},
        {"/p/a.png|3.|in|n|0|0|Sans", false, "", "7 of the 8 fields"},
        {"/p/a.png|wide|in|n|0|0|Sans|8", false, "", "width \"wide\""},
        {"/p/a.png|3.|in|n|red|0|Sans|8", false, "", "background colour"},
        {"/p/a.png|3.|in|n|0|99999999999|Sans|8", false, "", "text colour"},
        {"/p/a.png|3.|in|n|0|0|Sans|big", false, "", "font size"},
        // The font size was once stored with decimals.
        {"/p/a.png|3.|in|n|0|0|Sans|8.25", true, "/p/a.png", ""},
    };
    for (const auto& c : cases) {
        FileRecord r;
        QString reason;
        EXPECT_EQ(FileRecord::parse(QByteArrayView(c.line), &r, &reason), c.ok) << c.line;
        if (c.ok)
            EXPECT_EQ(r.path, QString::fromUtf8(c.path));
        else
            EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reasonPart))) << qPrintable(reason);
    }
}

// A typed "~" or "|" becomes a blank, so a note that held them comes back with spaces there. Only
// line breaks, CR LF included, survive as "~".
TEST(FileRecordNotes, SeparatorsBecomeBlanksAndLineBreaksTilde)
{
    EXPECT_EQ(FileRecord::textToNotes(QStringLiteral("one\ntwo\r\nthree")), QStringLiteral("one~two~three"));
    EXPECT_EQ(FileRecord::textToNotes(QStringLiteral("a|b~c")), QStringLiteral("a b c"));
    EXPECT_EQ(FileRecord::notesToText(QStringLiteral("one~two~three")), QStringLiteral("one\ntwo\nthree"));
    EXPECT_EQ(FileRecord::withoutSeparators(QStringLiteral("x|y~z")), QStringLiteral("x y z"));
}
