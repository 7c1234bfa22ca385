/*
 * Checks the open dialog's filter table: 29 entries, the Qt name filters built from them with each
 * pattern in lower and upper case, and the 1-based number each filter string maps back to. It also
 * checks that the chosen number is stored under Settings/FileFilter and survives a reload.
 */
#include "formats/OpenFilter.h"
#include "core/Settings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
TEST(OpenFilter, ListAndNameFilters)
{
    const auto& list = OpenFilter::entries();
    ASSERT_EQ(list.size(), 29);
    EXPECT_EQ(list[0].description, "All Files");
    EXPECT_EQ(list[3].description, "Bitmaps (*.BMP;*.DIB)");
    EXPECT_EQ(list[28].patterns, "*.XPM");
    EXPECT_TRUE(list[1].patterns.startsWith("*.cvm;*.bmp;"));

    const QStringList names = OpenFilter::nameFilters();
    ASSERT_EQ(names.size(), 29);
    EXPECT_EQ(names[0], "All Files (*)");
    EXPECT_EQ(names[3], "Bitmaps (*.BMP;*.DIB) (*.bmp *.BMP *.dib *.DIB)");
    EXPECT_EQ(names[6], "Targa (*.TGA) (*.tga *.TGA)");
    // Filter numbers are 1-based; a string that is not in the list falls back to 1, All Files.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(OpenFilter::numberOf(names[i]), i + 1);
    EXPECT_EQ(OpenFilter::numberOf("Something else (*.xyz)"), 1);
}

TEST(OpenFilter, FileFilterIsRemembered)
{
    // Deleting the settings file and reloading starts from no stored choice, so the default of 1
    // is what reads back.
    QFile::remove(Settings::filePath());
    Settings::reload();
    EXPECT_EQ(OpenFilter::readFileFilter(), 1);
    OpenFilter::writeFileFilter(4);
    EXPECT_EQ(Settings::read("Settings", "FileFilter"), "4");
    Settings::reload();
    EXPECT_EQ(OpenFilter::readFileFilter(), 4);
    // Zero, a value past the last of the 29 entries, non-numeric text and a negative value all
    // read back as the default 1.
    for (const char* bad : {"0", "30", "x", "-2"}) {
        Settings::write("Settings", "FileFilter", bad);
        EXPECT_EQ(OpenFilter::readFileFilter(), 1) << bad;
    }
}
} // namespace
