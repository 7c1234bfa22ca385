#include "core/Settings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
const QString S = QStringLiteral("Settings");

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings::Reload();
        QFile::remove(Settings::FilePath());
        Settings::Reload();
    }
};
}

TEST_F(SettingsTest, EmptyStoreGivesEveryDefault)
{
    EXPECT_EQ(Settings::ReadNumber(S, "MainLeft", 1000), 1000);
    EXPECT_EQ(Settings::ReadNumber(S, "MainTop", 1000), 1000);
    EXPECT_EQ(Settings::Read(S, "UnitOfMeasure", "in"), "in");
    EXPECT_TRUE(Settings::ReadBool(S, "Rulers", true));
    EXPECT_FALSE(Settings::ReadBool(S, "Crosshairs", false));
    EXPECT_FALSE(Settings::ReadBool(S, "CropMarks", false));
    EXPECT_EQ(Settings::Read(S, "File1"), "");
}

TEST_F(SettingsTest, TruthValuesReadFromEveryStoredForm)
{
    struct Case {
        const char* stored;
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        {"True", false, true}, {"False", true, false}, {"-1", false, true}, {"0", true, false},
        {"1", false, true},    {"true", false, true},  {"maybe", true, true}, {"maybe", false, false},
        {"", true, true},
    };
    for (const Case& c : cases) {
        Settings::Write(S, "Lock", c.stored);
        EXPECT_EQ(Settings::ReadBool(S, "Lock", c.defaultValue), c.expected) << c.stored;
    }
}

TEST_F(SettingsTest, ValuesAreWrittenAsShortestText)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{1000, "1000"}, {12.5, "12.5"}, {-15, "-15"}, {0.1, "0.1"}, {9600.75, "9600.75"}};
    for (const Case& c : cases) {
        Settings::WriteNumber(S, "MainLeft", c.value);
        EXPECT_EQ(Settings::Read(S, "MainLeft"), c.text);
    }
    Settings::WriteBool(S, "Rulers", false);
    EXPECT_EQ(Settings::Read(S, "Rulers"), "False");
    Settings::WriteBool(S, "Rulers", true);
    EXPECT_EQ(Settings::Read(S, "Rulers"), "True");
}

TEST_F(SettingsTest, ValueThatDoesNotConvertLeavesTheDefault)
{
    Settings::Write(S, "MainWidth", "wide");
    EXPECT_EQ(Settings::ReadNumber(S, "MainWidth", 9600), 9600);
    EXPECT_EQ(Settings::ReadInt(S, "WindowState", 0), 0);
    Settings::Write(S, "WindowState", "99999999999999");
    EXPECT_EQ(Settings::ReadInt(S, "WindowState", 0), 0);
}

TEST_F(SettingsTest, KeysWithBlanksAndSectionsSurviveAReload)
{
    Settings::Write("Options", "Show Tips at Startup", "0");
    Settings::Write("Notes", "FontName", "DejaVu Sans, Bold");
    Settings::Reload();
    EXPECT_EQ(Settings::Read("Options", "Show Tips at Startup", "1"), "0");
    EXPECT_EQ(Settings::Read("Notes", "FontName"), "DejaVu Sans, Bold");
}

TEST_F(SettingsTest, CorruptFileDoesNotStopReading)
{
    QFile f(Settings::FilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings\n\x01\x02garbage=\xff\xfe\n=novalue\n[Settings]\nMainLeft=1500\n");
    f.close();
    Settings::Reload();
    EXPECT_EQ(Settings::ReadNumber(S, "MainTop", 1000), 1000);
    Settings::Write(S, "Lock", "True");
    EXPECT_TRUE(Settings::ReadBool(S, "Lock", false));
}
