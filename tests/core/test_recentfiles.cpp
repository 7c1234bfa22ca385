/*
 * Tests RecentFiles, a fixed list of RecentFiles::Count slots numbered from 1, each holding a path
 * and a display title. listOf fills the slots in order, and titles reads every slot, so empty
 * slots show up as "". pick moves an entry to the top, and add puts unknown paths first. save and
 * load keep the list in Settings under numbered keys.
 */
#include "core/RecentFiles.h"
#include "core/Settings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
RecentFiles listOf(std::initializer_list<const char*> names)
{
    RecentFiles r;
    int i = 1;
    for (const char* n : names) {
        r.set(i, {QStringLiteral("/plans/%1").arg(n), QString::fromLatin1(n)});
        ++i;
    }
    return r;
}

QStringList titles(const RecentFiles& r)
{
    QStringList out;
    for (int i = 1; i <= RecentFiles::Count; ++i)
        out << r.at(i).title;
    return out;
}

TEST(RecentFiles, PickingAnEntryMovesItToTheTop)
{
    struct Case {
        int picked;
        QStringList after;
    };
    // Picking slot n moves that entry to slot 1 and shifts the ones above it down by one. Entries
    // below n keep their place.
    const Case cases[] = {
        {1, {"a", "b", "c", "d"}},
        {2, {"b", "a", "c", "d"}},
        {3, {"c", "a", "b", "d"}},
        {4, {"d", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        RecentFiles r = listOf({"a", "b", "c", "d"});
        const RecentFiles::Entry e = r.pick(c.picked);
        EXPECT_EQ(e.path, "/plans/" + c.after[0]) << c.picked;
        EXPECT_EQ(titles(r), c.after) << c.picked;
        EXPECT_EQ(r.at(1).path, "/plans/" + c.after[0]); // paths travel with their titles
    }
}

TEST(RecentFiles, NewPathsGoFirstKnownPathsStay)
{
    RecentFiles r = listOf({"a", "b", "c", "d"});
    // A path already listed returns false and does not move to the top.
    EXPECT_FALSE(r.add("/plans/c", "c"));
    EXPECT_EQ(titles(r), QStringList({"a", "b", "c", "d"}));

    // Case counts: another spelling is another file.
    EXPECT_TRUE(r.add("/plans/C", "/plans/C"));
    EXPECT_EQ(titles(r), QStringList({"/plans/C", "a", "b", "c"}));

    RecentFiles empty;
    EXPECT_TRUE(empty.add("/x/wing.png", "wing.png"));
    EXPECT_EQ(titles(empty), QStringList({"wing.png", "", "", ""}));
    EXPECT_EQ(empty.caption(1), "1 wing.png");
    // A caption is the slot number and a space, followed by the title even when it is empty.
    EXPECT_EQ(empty.caption(2), "2 ");
}

TEST(RecentFiles, KeptInTheSettings)
{
    // Deleting the settings file and reloading starts the test from an empty store.
    QFile::remove(Settings::filePath()); // a private home per test run
    Settings::reload();
    RecentFiles r = listOf({"a", "b"});
    r.save();
    // Each slot is stored as "File<n>" for the path and "FileTitle<n>" for the title.
    EXPECT_EQ(Settings::read("Settings", "File1"), "/plans/a");
    EXPECT_EQ(Settings::read("Settings", "FileTitle2"), "b");
    Settings::reload();
    const RecentFiles back = RecentFiles::load();
    EXPECT_EQ(titles(back), QStringList({"a", "b", "", ""}));
    EXPECT_EQ(back.at(2).path, "/plans/b");
}
} // namespace
