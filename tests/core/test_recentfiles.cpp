#include "formats/OpenFilter.h"
#include "core/RecentFiles.h"
#include "core/Settings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
RecentFiles ListOf(std::initializer_list<const char*> names)
{
    RecentFiles r;
    int i = 1;
    for (const char* n : names) {
        r.Set(i, {QStringLiteral("/plans/%1").arg(n), QString::fromLatin1(n)});
        ++i;
    }
    return r;
}

QStringList Titles(const RecentFiles& r)
{
    QStringList out;
    for (int i = 1; i <= RecentFiles::Count; ++i)
        out << r.At(i).title;
    return out;
}

TEST(RecentFiles, PickingAnEntryMovesItToTheTop)
{
    struct Case {
        int picked;
        QStringList after;
    };
    const Case cases[] = {
        {1, {"a", "b", "c", "d"}},
        {2, {"b", "a", "c", "d"}},
        {3, {"c", "a", "b", "d"}},
        {4, {"d", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        RecentFiles r = ListOf({"a", "b", "c", "d"});
        const RecentFiles::Entry e = r.Pick(c.picked);
        EXPECT_EQ(e.path, "/plans/" + c.after[0]) << c.picked;
        EXPECT_EQ(Titles(r), c.after) << c.picked;
        EXPECT_EQ(r.At(1).path, "/plans/" + c.after[0]); // paths travel with their titles
    }
}

TEST(RecentFiles, NewPathsGoFirstKnownPathsStay)
{
    RecentFiles r = ListOf({"a", "b", "c", "d"});
    EXPECT_FALSE(r.Add("/plans/c", "c"));
    EXPECT_EQ(Titles(r), QStringList({"a", "b", "c", "d"}));

    // Case counts: another spelling is another file.
    EXPECT_TRUE(r.Add("/plans/C", "/plans/C"));
    EXPECT_EQ(Titles(r), QStringList({"/plans/C", "a", "b", "c"}));

    RecentFiles empty;
    EXPECT_TRUE(empty.Add("/x/wing.png", "wing.png"));
    EXPECT_EQ(Titles(empty), QStringList({"wing.png", "", "", ""}));
    EXPECT_EQ(empty.Caption(1), "1 wing.png");
    EXPECT_EQ(empty.Caption(2), "2 ");
}

TEST(RecentFiles, KeptInTheSettings)
{
    QFile::remove(Settings::FilePath()); // a private home per test run
    Settings::Reload();
    RecentFiles r = ListOf({"a", "b"});
    r.Save();
    EXPECT_EQ(Settings::Read("Settings", "File1"), "/plans/a");
    EXPECT_EQ(Settings::Read("Settings", "FileTitle2"), "b");
    Settings::Reload();
    const RecentFiles back = RecentFiles::Load();
    EXPECT_EQ(Titles(back), QStringList({"a", "b", "", ""}));
    EXPECT_EQ(back.At(2).path, "/plans/b");
}

TEST(OpenFilter, ListAndNameFilters)
{
    const auto& list = OpenFilter::Entries();
    ASSERT_EQ(list.size(), 29);
    EXPECT_EQ(list[0].description, "All Files");
    EXPECT_EQ(list[3].description, "Bitmaps (*.BMP;*.DIB)");
    EXPECT_EQ(list[28].patterns, "*.XPM");
    EXPECT_TRUE(OpenFilter::FilterText().startsWith("All Files|*.*|All Picture Files|*.cvm;*.bmp;"));
    EXPECT_TRUE(OpenFilter::FilterText().endsWith("|XPM X11 Pixmap Format (*.XPM)|*.XPM"));

    const QStringList names = OpenFilter::NameFilters();
    ASSERT_EQ(names.size(), 29);
    EXPECT_EQ(names[0], "All Files (*)");
    EXPECT_EQ(names[3], "Bitmaps (*.BMP;*.DIB) (*.bmp *.BMP *.dib *.DIB)");
    EXPECT_EQ(names[6], "Targa (*.TGA) (*.tga *.TGA)");
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(OpenFilter::NumberOf(names[i]), i + 1);
    EXPECT_EQ(OpenFilter::NumberOf("Something else (*.xyz)"), 1);
}

TEST(OpenFilter, FileFilterIsRemembered)
{
    QFile::remove(Settings::FilePath());
    Settings::Reload();
    EXPECT_EQ(OpenFilter::ReadFileFilter(), 1);
    OpenFilter::WriteFileFilter(4);
    EXPECT_EQ(Settings::Read("Settings", "FileFilter"), "4");
    Settings::Reload();
    EXPECT_EQ(OpenFilter::ReadFileFilter(), 4);
    for (const char* bad : {"0", "30", "x", "-2"}) {
        Settings::Write("Settings", "FileFilter", bad);
        EXPECT_EQ(OpenFilter::ReadFileFilter(), 1) << bad;
    }
}
} // namespace
