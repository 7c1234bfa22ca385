/*
 * Checks how airfoil coordinate files become a name, notes and two tables of cell text, and the
 * small helpers on Airfoil. A table of byte strings runs through loadDat with the fallback name
 * "base", and each result is compared with the expected one as flat text from dump. Other tests
 * build a file in memory, write one to a temporary directory for loadDatFile, and check space
 * collapsing, number reading, grid column widths and colour conversion.
 */
#include "airfoil/AirfoilReader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestEnv.h"

namespace {

// Builds a table from literal pairs. Cells stay text, so "1.0" and "1" count as different rows.
AirfoilTable rows(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    AirfoilTable t;
    for (const auto& r : rows)
        t.append(AirfoilRow{QString::fromLatin1(r.first), QString::fromLatin1(r.second)});
    return t;
}

// Renders each row as "(x|y)", so two tables compare as strings and a failure prints every cell of
// both; an empty table gives an empty string.
std::string dump(const AirfoilTable& t)
{
    std::string s;
    for (const AirfoilRow& r : t)
        s += "(" + r.x.toStdString() + "|" + r.y.toStdString() + ")";
    return s;
}

// One file and what reading it must give. The expected notes end each note line with "\r\n", even
// when the file used another line break.
struct ReaderCase {
    const char* what;
    QByteArray bytes;
    const char* name;
    const char* notes;
    AirfoilTable upper;
    AirfoilTable lower;
};

class ReaderCases : public ::testing::TestWithParam<ReaderCase> {};

// Every case is read with the fallback name "base". The cases show it becomes the name when the
// first line is a point, is empty, or the file has no bytes at all.
TEST_P(ReaderCases, GivesNameNotesAndTables)
{
    const ReaderCase& c = GetParam();
    const Airfoil a = AirfoilReader::loadDat(c.bytes, QStringLiteral("base"));
    EXPECT_EQ(a.name.toStdString(), c.name);
    EXPECT_EQ(a.notes.toStdString(), c.notes);
    EXPECT_EQ(dump(a.upper), dump(c.upper));
    EXPECT_EQ(dump(a.lower), dump(c.lower));
}

// The generator names the cases "case0", "case1" and so on, because the descriptions contain
// spaces that gtest does not accept in parameter names.
INSTANTIATE_TEST_SUITE_P(
    Files, ReaderCases,
    ::testing::Values(
        ReaderCase{"title line, trailing edge to nose to trailing edge",
                   "NACA 2412\n1 0.0013\n0.5 0.06\n0 0\n0.5 -0.03\n1 -0.0013\n", "NACA 2412", "",
                   rows({{"1", "0.0013"}, {"0.5", "0.06"}, {"0", "0"}}), rows({{"0.5", "-0.03"}, {"1", "-0.0013"}})},
        ReaderCase{"first line is a point: base name, first point upper",
                   "1.0 0.0\n0.0 0.0\n1.0 -0.0\n", "base", "", rows({{"1.0", "0.0"}, {"0.0", "0.0"}}),
                   rows({{"1.0", "-0.0"}})},
        ReaderCase{"point-count line is the first upper row; the rising run goes below",
                   "CLARK Y\n61. 61.\n0 0\n0.1 0.05\n1 0\n0 0\n0.1 -0.02\n", "CLARK Y", "",
                   rows({{"61.", "61."}, {"0", "0"}}), rows({{"0.1", "0.05"}, {"1", "0"}, {"0", "0"}, {"0.1", "-0.02"}})},
        ReaderCase{"single number, comment and second title go to the notes in order",
                   "E387\nEppler 387\n35\n1 0\n0 0\n1 -0.001\n", "E387", "Eppler 387\r\n35\r\n",
                   rows({{"1", "0"}, {"0", "0"}}), rows({{"1", "-0.001"}})},
        ReaderCase{"CR only", "T\r1 0\r0 0\r1 -1\r", "T", "", rows({{"1", "0"}, {"0", "0"}}), rows({{"1", "-1"}})},
        ReaderCase{"CR LF", "T\r\n1 0\r\n0 0\r\n1 -1\r\n", "T", "", rows({{"1", "0"}, {"0", "0"}}),
                   rows({{"1", "-1"}})},
        ReaderCase{"line breaks mixed, no final break", "T\r\n1 0\r0 0\n1 -1", "T", "",
                   rows({{"1", "0"}, {"0", "0"}}), rows({{"1", "-1"}})},
        ReaderCase{"blanks and tabs around and between fields keep the cells' text",
                   "  Wing\t section  \n  1.0000   0.0013 \n\t0.0000\t \t0.0000\t\n 1.0000 -0.0013  extra  fields\n",
                   "Wing section", "", rows({{"1.0000", "0.0013"}, {"0.0000", "0.0000"}}),
                   rows({{"1.0000", "-0.0013"}})},
        ReaderCase{"empty lines skipped, text between blocks to the notes, tabs and runs shrink",
                   "Foil\n\n1 0.01\n0 0\n\n\nlower \t  surface\tnext\n\n0.5 -0.01\n1 -0.01\n\n", "Foil",
                   "lower surface next\r\n", rows({{"1", "0.01"}, {"0", "0"}}),
                   rows({{"0.5", "-0.01"}, {"1", "-0.01"}})},
        ReaderCase{"once below, a falling x stays below", "F\n1 0\n0 0\n0.5 -1\n1 -1\n0.2 -2\n", "F", "",
                   rows({{"1", "0"}, {"0", "0"}}), rows({{"0.5", "-1"}, {"1", "-1"}, {"0.2", "-2"}})},
        // Text lines take part in the split test as 0, so after an upper x
        // below 0 a comment starts the lower surface.
        ReaderCase{"a text line counts as 0 in the split test", "F\n1 0\n-0.01 0.01\nRe 100000 comment\n-0.02 0\n",
                   "F", "Re 100000 comment\r\n", rows({{"1", "0"}, {"-0.01", "0.01"}}), rows({{"-0.02", "0"}})},
        ReaderCase{"empty first line: a title on the next line is a note", "\nTitle later\n1 0\n0 0\n", "base",
                   "Title later\r\n", rows({{"1", "0"}, {"0", "0"}}), AirfoilTable{}},
        ReaderCase{"no coordinate lines at all", "Just a title\nand a note\n", "Just a title", "and a note\r\n",
                   AirfoilTable{}, AirfoilTable{}},
        ReaderCase{"empty file", "", "base", "", AirfoilTable{}, AirfoilTable{}},
        ReaderCase{"signed and exponent numbers are points", "S\n+1.0 0\n-1e-3 2E-4\n", "S", "",
                   rows({{"+1.0", "0"}, {"-1e-3", "2E-4"}}), AirfoilTable{}},
        ReaderCase{"Latin-1 text", "Profil \xE9t\xE9\n1 0\n", "Profil \xC3\xA9t\xC3\xA9", "", rows({{"1", "0"}}),
                   AirfoilTable{}},
        ReaderCase{"UTF-8 text with byte order mark", "\xEF\xBB\xBFProfil \xC3\xA9t\xC3\xA9\n1 0\n",
                   "Profil \xC3\xA9t\xC3\xA9", "", rows({{"1", "0"}}), AirfoilTable{}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return "case" + std::to_string(info.index); });

// The upper rows run from x = 1 to the nose at x = 0. The first lower x, 1/13, rises again, and
// there the reader starts the lower table.
TEST(AirfoilReader, TwentySixPointsSplitAfterTheNose)
{
    // 13 points from the trailing edge over the upper surface to the nose,
    // 13 more back along the lower surface.
    QByteArray file = "NACA 2412\r\n";
    // For i from 12 down to 0, x is i/12, and y is a bump that is zero at both ends. At i = 12 the
    // row is "1.0000  0.0013".
    for (int i = 12; i >= 0; --i)
        file += QByteArray::number(i / 12.0, 'f', 4) + "  " +
            QByteArray::number(0.0013 * i / 12.0 + 0.24 * i * (12 - i) / 144.0, 'f', 4) + "\r\n";
    // The first lower row is x = 1/13 = 0.0769 and y = -0.0013/13, about -0.0001, which matches
    // the expected first lower row.
    for (int i = 1; i <= 13; ++i)
        file += QByteArray::number(i / 13.0, 'f', 4) + "  " + QByteArray::number(-0.0013 * i / 13.0, 'f', 4) + "\r\n";
    const Airfoil a = AirfoilReader::loadDat(file, QStringLiteral("x"));
    EXPECT_EQ(a.name, QStringLiteral("NACA 2412"));
    ASSERT_EQ(a.upper.size(), 13);
    ASSERT_EQ(a.lower.size(), 13);
    EXPECT_EQ(a.upper.first(), (AirfoilRow{"1.0000", "0.0013"}));
    EXPECT_EQ(a.upper.last(), (AirfoilRow{"0.0000", "0.0000"}));
    EXPECT_EQ(a.lower.first(), (AirfoilRow{"0.0769", "-0.0001"}));
    EXPECT_EQ(a.lower.last(), (AirfoilRow{"1.0000", "-0.0013"}));
}

// "e387.old.dat" must give the name "e387": the name is cut at the first dot, not the last.
TEST(AirfoilReader, BaseNameStopsAtTheFirstDotAndUnreadableFilesAreEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("e387.old.dat"));
    ASSERT_TRUE(TestEnv::writeFile(path, "1.00000 0.00000\n0.0 0.0\n"));
    QString error;
    Airfoil a = AirfoilReader::loadDatFile(path, &error);
    EXPECT_EQ(a.name, QStringLiteral("e387"));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(a.upper.size(), 2);

    // A file that does not exist and a directory both report an error and leave the tables and
    // notes empty.
    for (const QString& bad : {dir.filePath(QStringLiteral("missing.v2.dat")), dir.path()}) {
        error.clear();
        a = AirfoilReader::loadDatFile(bad, &error);
        EXPECT_FALSE(error.isEmpty()) << bad.toStdString();
        EXPECT_TRUE(a.upper.isEmpty());
        EXPECT_TRUE(a.lower.isEmpty());
        EXPECT_TRUE(a.notes.isEmpty());
    }
    // Even when the file can't be read, the name still comes from its path: "missing.v2.dat" gives
    // "missing".
    EXPECT_EQ(AirfoilReader::loadDatFile(dir.filePath(QStringLiteral("missing.v2.dat"))).name,
              QStringLiteral("missing"));
}

// Runs of blanks shrink to one and blanks at both ends go, but tabs stay: "\ta  b\t" keeps both
// tabs.
TEST(AirfoilReader, CollapseSpaces)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""}, {"   ", ""}, {"  a  ", "a"}, {"a     b", "a b"}, {"a  b   c    d", "a b c d"}, {"\ta  b\t", "\ta b\t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AirfoilReader::collapseSpaces(QString::fromLatin1(c.in)).toStdString(), c.out) << c.in;
}

// A new Airfoil holds one empty row in its upper table and counts as cleared.
TEST(Airfoil, StartsEmptyAndReadsOnlyWholeNumbers)
{
    const Airfoil a;
    EXPECT_TRUE(a.bothTablesCleared());
    EXPECT_EQ(a.upper, AirfoilTable{AirfoilRow{}});
    EXPECT_TRUE(a.name.isEmpty());

    // readNumber takes surrounding blanks, a leading or trailing dot and exponents. It refuses
    // commas, hex, "nan" and values that overflow a double, such as 1e999.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.0000", true, 1.0}, {" -0.5 ", true, -0.5}, {"61.", true, 61.0}, {".25", true, 0.25},
        {"1e-3", true, 0.001}, {"", false, 0}, {".", false, 0}, {"1,5", false, 0}, {"1.2.3", false, 0},
        {"abc", false, 0}, {"1/2", false, 0}, {"0x10", false, 0}, {"nan", false, 0}, {"1e999", false, 0},
    };
    for (const auto& c : cases) {
        // The value is checked only when reading succeeds, so the -99 start is never compared.
        double v = -99;
        EXPECT_EQ(Airfoil::readNumber(QString::fromLatin1(c.text), &v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

// Ten rows of 240 need 2445 twips, 45 more than 2400. In the cases with no scroll bar, each column
// gets (width - 90) / 2, so 3000 gives 1455. With a scroll bar the widths drop to 1320 and 1335.
TEST(Airfoil, ColumnsNarrowWhenTheRowsNeedAScrollBar)
{
    const struct {
        double width, height, rowHeight;
        int rows;
        int x, y;
    } cases[] = {
        {3000, 3000, 240, 10, 1455, 1455},  // 2445 fits in 3000
        {3000, 2445, 240, 10, 1455, 1455},  // exactly fits
        {3000, 2444, 240, 10, 1320, 1335},  // one twip short: scroll bar
        {3000, 3000, 240, 202, 1320, 1335},
        {3001, 3000, 240, 2, 1456, 1456},   // 1455.5 rounds to even
        {3003, 3000, 240, 2, 1456, 1456},   // 1456.5 rounds to even
    };
    for (const auto& c : cases) {
        const Airfoil::ColumnWidths w = Airfoil::gridColumnWidths(c.width, c.height, c.rowHeight, c.rows);
        EXPECT_EQ(w.x, c.x) << c.width << " " << c.height << " " << c.rows;
        EXPECT_EQ(w.y, c.y) << c.width << " " << c.height << " " << c.rows;
    }
}

// The value holds red in its lowest byte: 0x00FF8001 is red 0x01, green 0x80 and blue 0xFF.
TEST(Airfoil, ColoursAreBgrValues)
{
    EXPECT_EQ(Airfoil::colourFromRef(0x00FF8001u), QColor(0x01, 0x80, 0xFF));
    EXPECT_EQ(Airfoil::refFromColour(QColor(0x01, 0x80, 0xFF)), 0x00FF8001u);
}
}
