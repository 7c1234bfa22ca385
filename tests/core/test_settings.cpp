/*
 * Tests Settings, a store of text values grouped by section and key and kept in the file at
 * Settings::filePath(). reload re-reads that file. The typed readers return the caller's default
 * when a key is missing or its text does not convert. The writers store numbers as their shortest
 * text and truth values as "True" or "False". The fixture deletes the file before each test, so
 * every test starts from an empty store.
 */
#include "core/Settings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
const QString S = QStringLiteral("Settings");

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings::reload();
        QFile::remove(Settings::filePath());
        Settings::reload();
    }
};
}

TEST_F(SettingsTest, EmptyStoreGivesEveryDefault)
{
    EXPECT_EQ(Settings::readNumber(S, "MainLeft", 1000), 1000);
    EXPECT_EQ(Settings::readNumber(S, "MainTop", 1000), 1000);
    EXPECT_EQ(Settings::read(S, "UnitOfMeasure", "in"), "in");
    EXPECT_TRUE(Settings::readBool(S, "Rulers", true));
    EXPECT_FALSE(Settings::readBool(S, "Crosshairs", false));
    EXPECT_FALSE(Settings::readBool(S, "CropMarks", false));
    EXPECT_EQ(Settings::read(S, "File1"), "");
}

TEST_F(SettingsTest, TruthValuesReadFromEveryStoredForm)
{
    struct Case {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    // Cases run in sequence on the same key. "True", "true", "-1" and "1" read as true; "False"
    // and "0" as false. Any other text, including "", gives the default.
    const Case cases[] = {
        {"True", false, true}, {"False", true, false}, {"-1", false, true}, {"0", true, false},
        {"1", false, true},    {"true", false, true},  {"maybe", true, true}, {"maybe", false, false},
        {"", true, true},
    };
    for (const Case& c : cases) {
        Settings::write(S, "Lock", c.stored);
        EXPECT_EQ(Settings::readBool(S, "Lock", c.defaultValue), c.expected) << c.stored;
    }
}

TEST_F(SettingsTest, ValuesAreWrittenAsShortestText)
{
    struct Case {
        double value;
        const char* text;
    };
    // Numbers are stored without trailing zeros or excess digits, so 1000 becomes "1000" and 0.1
    // becomes "0.1".
    const Case cases[] = {{1000, "1000"}, {12.5, "12.5"}, {-15, "-15"}, {0.1, "0.1"}, {9600.75, "9600.75"}};
    for (const Case& c : cases) {
        Settings::writeNumber(S, "MainLeft", c.value);
        EXPECT_EQ(Settings::read(S, "MainLeft"), c.text);
    }
    Settings::writeBool(S, "Rulers", false);
    EXPECT_EQ(Settings::read(S, "Rulers"), "False");
    Settings::writeBool(S, "Rulers", true);
    EXPECT_EQ(Settings::read(S, "Rulers"), "True");
}

TEST_F(SettingsTest, ValueThatDoesNotConvertLeavesTheDefault)
{
    Settings::write(S, "MainWidth", "wide");
    EXPECT_EQ(Settings::readNumber(S, "MainWidth", 9600), 9600);
    // An absent key also gives the default.
    EXPECT_EQ(Settings::readInt(S, "WindowState", 0), 0);
    // The value does not fit a 32-bit int, so readInt falls back to the default instead of
    // truncating.
    Settings::write(S, "WindowState", "99999999999999");
    EXPECT_EQ(Settings::readInt(S, "WindowState", 0), 0);
}

TEST_F(SettingsTest, KeysWithBlanksAndSectionsSurviveAReload)
{
    // Blanks in keys and commas in values must come back unchanged after the file is re-read.
    Settings::write("Options", "Show Tips at Startup", "0");
    Settings::write("Notes", "FontName", "DejaVu Sans, Bold");
    Settings::reload();
    EXPECT_EQ(Settings::read("Options", "Show Tips at Startup", "1"), "0");
    EXPECT_EQ(Settings::read("Notes", "FontName"), "DejaVu Sans, Bold");
}

TEST_F(SettingsTest, CorruptFileDoesNotStopReading)
{
    QFile f(Settings::filePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file has an unclosed section header, control bytes, invalid UTF-8 and a line with an
    // empty key. Reading and writing must still work afterwards.
    f.write("[Settings\n\x01\x02garbage=\xff\xfe\n=novalue\n[Settings]\nMainLeft=1500\n");
    f.close();
    Settings::reload();
    EXPECT_EQ(Settings::readNumber(S, "MainTop", 1000), 1000);
    Settings::write(S, "Lock", "True");
    EXPECT_TRUE(Settings::readBool(S, "Lock", false));
}
