// The file list's filter and reading pasted text.
#include "airfoil/AirfoilFileFilter.h"
#include "airfoil/AirfoilReader.h"

#include <gtest/gtest.h>

namespace {

TEST(AirfoilFileFilter, NamesBeginWithTheTypedText)
{
    EXPECT_EQ(AirfoilFileFilter::nameFilters(QStringLiteral("naca")),
              (QStringList{QStringLiteral("naca*.dat"), QStringLiteral("naca*.cor")}));
    EXPECT_EQ(AirfoilFileFilter::nameFilters(QString()), (QStringList{QStringLiteral("*.dat"), QStringLiteral("*.cor")}));
    const struct {
        const char* file;
        const char* typed;
        bool shown;
    } cases[] = {
        {"naca2412.dat", "naca", true}, {"NACA0012.COR", "naca", true}, {"e387.dat", "naca", false},
        {"naca2412.txt", "naca", false}, {"anaca.dat", "naca", false},  {"e387.dat", "", true},
        {"x.cor", "", true},             {"notes.txt", "", false},      {"s1223.dat", "*12", true},
        {"a[1].dat", "a[", true},         {"a].dat", "a]", true},        {"ab.dat", "a[", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AirfoilFileFilter::matches(QString::fromLatin1(c.file), QString::fromLatin1(c.typed)), c.shown)
            << c.file << " with " << c.typed;
}

TEST(AirfoilPaste, SeligAndLednicerText)
{
    // Only coordinate lines, no line break at the end.
    Airfoil a = AirfoilReader::loadPastedText(QStringLiteral("1.0 0.0013\n0.5 0.05\n0 0\n0.5 -0.04\n1.0 -0.0013"));
    EXPECT_EQ(a.name, QStringLiteral("pasteairfoil"));
    ASSERT_EQ(a.upper.size(), 3);
    ASSERT_EQ(a.lower.size(), 2);
    EXPECT_EQ(a.lower.last().y, QStringLiteral("-0.0013"));

    // A title, CR LF lines and a Lednicer point-count line: the count row
    // and the nose end the upper table, the rest is the lower table.
    a = AirfoilReader::loadPastedText(QStringLiteral("NACA 2412 Lednicer\r\n3. 3.\r\n\r\n0 0\r\n0.5 0.06\r\n"
                                                     "1 0.001\r\n\r\n0 0\r\n0.5 -0.04\r\n1 -0.001\r\n"));
    EXPECT_EQ(a.name, QStringLiteral("NACA 2412 Lednicer"));
    ASSERT_EQ(a.upper.size(), 2);
    EXPECT_EQ(a.upper.at(0).x, QStringLiteral("3."));
    EXPECT_EQ(a.lower.size(), 5);

    // Text without any coordinate: a title and no rows.
    a = AirfoilReader::loadPastedText(QStringLiteral("just words"));
    EXPECT_EQ(a.name, QStringLiteral("just words"));
    EXPECT_TRUE(a.upper.isEmpty());
}
}
