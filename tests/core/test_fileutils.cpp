/*
 * Tests small helpers: file path splitting, centering a box inside a container, file existence,
 * reading a whole file, and the private temp folder. It also checks the status bar text that shows
 * sizes, and the unit conversion and length parsing that the command-line options rely on. Each
 * test calls the helpers directly with fixed inputs and compares exact results.
 */
#include "TestEnv.h"
#include "view/models/StatusText.h"
#include "core/Units.h"
#include "core/FileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SharedRoutines, FileBaseNameAndFolderOfPath)
{
    struct Case {
        const char* path;
        const char* base;
        const char* folder;
    };
    // The base name stops at the first dot of the last path part, so "my.plan.dat" gives "my" and
    // ".hidden" gives "". The folder keeps its trailing slash, and dots inside it are ignored.
    const Case cases[] = {
        {"/a/my.plan.dat", "my", "/a/"},
        {"/plans/wing", "wing", "/plans/"},
        {"plan.jpg", "plan", ""},
        {"/x/plan.jpg", "plan", "/x/"},
        {"/x/.hidden", "", "/x/"},
        {"", "", ""},
        {"/x/dir.d/file", "file", "/x/dir.d/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtils::fileBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(FileUtils::folderOfPath(c.path), c.folder) << c.path;
    }
}

TEST(SharedRoutines, CenterInContainerNeverGoesNegative)
{
    // The arguments are position, item size and container size, then whether to center across and
    // down. Across: (300 − 100) / 2 = 100, with y kept at 7. Down: (150 − 50) / 2 = 50, with x
    // kept at 5.
    EXPECT_EQ(FileUtils::centerInContainer({5, 7}, {100, 50}, {300, 150}, true, false), QPoint(100, 7));
    EXPECT_EQ(FileUtils::centerInContainer({5, 7}, {100, 50}, {300, 150}, false, true), QPoint(5, 50));
    // (300 − 400) / 2 = −50 is clamped to 0.
    EXPECT_EQ(FileUtils::centerInContainer({5, 7}, {400, 50}, {300, 150}, true, true), QPoint(0, 50));
}

TEST(SharedRoutines, FileExistsOnlyForFiles)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/a.txt";
    ASSERT_TRUE(TestEnv::writeFile(file, "x"));
    EXPECT_TRUE(FileUtils::fileExists(file));
    // A directory, a missing path and an empty path all give false.
    EXPECT_FALSE(FileUtils::fileExists(dir.path()));
    EXPECT_FALSE(FileUtils::fileExists(dir.path() + "/missing"));
    EXPECT_FALSE(FileUtils::fileExists(""));
}

TEST(SharedRoutines, ReadWholeFileBytesKeepsEveryByteAndSaysWhyNot)
{
    QTemporaryDir dir;
    // The length 7 is passed so the embedded NUL and the bytes after it are kept. CR LF and the
    // high byte check that nothing is translated.
    const QByteArray bytes("a\r\nb\0c\xe9", 7);
    ASSERT_TRUE(TestEnv::writeFile(dir.path() + "/t", bytes));
    QString error;
    EXPECT_EQ(FileUtils::readWholeFileBytes(dir.path() + "/t", &error), bytes);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(FileUtils::readWholeFileBytes(dir.path() + "/missing", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(SharedRoutines, FileTitleIsThePartAfterTheLastSeparator)
{
    EXPECT_EQ(FileUtils::fileTitle("/home/u/plans/wing.png"), "wing.png");
    // Backslashes count as separators too, on any platform.
    EXPECT_EQ(FileUtils::fileTitle("C:\\plans\\wing.png"), "wing.png");
    EXPECT_EQ(FileUtils::fileTitle("wing.png"), "wing.png");
}

TEST(SharedRoutines, TempFolderIsPrivateAndStable)
{
    const QString t = FileUtils::tempFolder();
    EXPECT_TRUE(t.endsWith('/'));
    EXPECT_EQ(t, FileUtils::tempFolder());
    const QFileInfo fi(t);
    EXPECT_TRUE(fi.isDir());
    // The folder must be a separate subfolder, not the system temp directory itself. No group or
    // other read or write bits may be set.
    EXPECT_NE(QDir(t).absolutePath(), QDir::tempPath());
    EXPECT_EQ(fi.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
}

TEST(StatusSize, TextRoundsToTwoDecimals)
{
    struct Case {
        float value;
        const char* text;
    };
    // The value is rounded to two decimals with trailing zeros dropped. So 20.5 stays "20.5",
    // 0.004 becomes "0", and 1000.125 (exact in a float) rounds up to "1000.13".
    const Case cases[] = {{29.0f, "29"}, {20.456f, "20.46"}, {20.5f, "20.5"}, {0.004f, "0"}, {6.667f, "6.67"},
                          {1000.125f, "1000.13"}};
    for (const Case& c : cases)
        EXPECT_EQ(StatusText::sizeNumber(c.value), c.text) << c.value;
}

TEST(StatusSize, FullTextWithAndWithoutPicture)
{
    EXPECT_EQ(StatusText::format(true, 2480, 3508, 20.5f, 29.0f, Unit::Inch),
              "Resolution: X=2480 Y=3508      Size: X=20.5 in Y=29 in");
    // Without a picture the labels stay but the values are left empty.
    EXPECT_EQ(StatusText::format(false, 0, 0, 0, 0, Unit::Inch), "Resolution:      Size: ");
}

TEST(UnitsConversion, LengthsAndParsing)
{
    EXPECT_FLOAT_EQ(Units::convert(25.4f, Unit::Millimetre, Unit::Inch), 1.0f);
    EXPECT_FLOAT_EQ(Units::convert(2.0f, Unit::Inch, Unit::Millimetre), 50.8f);
    // Stored files may hold any text: anything but "mm" is inches.
    EXPECT_EQ(Units::fromSymbol("cm"), Unit::Inch);
    EXPECT_EQ(Units::fromSymbol("mm"), Unit::Millimetre);
    EXPECT_EQ(Units::symbol(Unit::Millimetre), "mm");
    // 1440 twips per inch / 96 pixels per inch = 15.
    EXPECT_DOUBLE_EQ(Units::twipsPerPixel(96), 15.0);
    float v = 0;
    Unit u = Unit::Inch;
    EXPECT_TRUE(Units::parseLength("1000mm", &v, &u));
    EXPECT_FLOAT_EQ(v, 1000.0f);
    EXPECT_EQ(u, Unit::Millimetre);
    // Blanks before the number and between number and unit are accepted.
    EXPECT_TRUE(Units::parseLength(" 12.5 in", &v, &u));
    EXPECT_FLOAT_EQ(v, 12.5f);
    // Rejected inputs: empty, no unit, no number, negative, zero, an unknown unit, and a value
    // that overflows a float.
    for (const char* bad : {"", "12", "mm", "-3mm", "0in", "12cm", "1e999mm"})
        EXPECT_FALSE(Units::parseLength(bad, &v, &u)) << bad;
}
