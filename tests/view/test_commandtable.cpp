/*
 * Checks CommandTable's fixed toolbar layout, with its numbered slots, keys, tooltips, blanks and
 * separators. It also checks State, which enables commands by toolbar key or menu caption and
 * keeps pressed buttons in groups that release only their own members.
 */
#include "view/models/CommandTable.h"

#include <gtest/gtest.h>

using namespace CommandTable;

TEST(CommandTable, ToolbarPositions)
{
    const auto& t = toolbar();
    ASSERT_EQ(t.size(), 35);
    // Entry numbers start at 1 and follow list order, so slot n is t[n - 1].
    for (int i = 0; i < t.size(); ++i)
        EXPECT_EQ(t[i].number, i + 1);
    const struct {
        int number;
        const char* key;
        const char* tip;
    } spots[] = {{1, "Open", "Open"},        {2, "Scan", "Scan or Capture Image"},
                 {13, "Scale", "Scale Tool"}, {18, "Airfoil", "Airfoils"},
                 {25, "Zoom100", "Zoom to 100%"}, {28, "InsertPDF", "Insert PDF Page"},
                 {29, "ZoomOut", "Zoom Out"}, {35, "ZoomIn", "Zoom In"}};
    for (const auto& s : spots) {
        EXPECT_STREQ(t[s.number - 1].key, s.key);
        EXPECT_STREQ(t[s.number - 1].toolTip, s.tip);
    }
    int blanks = 0, separators = 0;
    for (const Entry& e : t) {
        blanks += e.kind == Kind::Blank;
        separators += e.kind == Kind::Separator;
    }
    // Of the 35 slots, 15 are blanks or separators, which leaves 20 buttons.
    EXPECT_EQ(blanks, 9);
    EXPECT_EQ(separators, 6);
    EXPECT_EQ(printToolTip(QStringLiteral("PDF")), QStringLiteral("Print (PDF)"));
    EXPECT_EQ(find(QStringLiteral("Nothing")), nullptr);
}

TEST(CommandTable, EnableAndDisableSets)
{
    State s;
    const QStringList always = {"Open", "Scan", "Paste", "Airfoil", "InsertPDF"};
    // Compared without sorting, so the order of enabledToolbarKeys matters here.
    EXPECT_EQ(s.enabledToolbarKeys(), always);

    s.enableDocumentCommands();
    QStringList withDoc = s.enabledToolbarKeys();
    // Both sides are sorted because after enabling only the set of keys is checked.
    withDoc.sort();
    QStringList expected = always + QStringList{"Save", "Print", "PrintCrop", "PrintPreview", "Hand", "Scale", "Crop",
                                                "Rescale", "Notes", "Zoom100", "FitWidth", "Fit", "ZoomIn", "ZoomOut"};
    expected.sort();
    EXPECT_EQ(withDoc, expected); // Copy waits for a crop rectangle
    // State also answers by menu caption, with the ampersand accelerator marker kept in the name.
    EXPECT_TRUE(s.isEnabled(QStringLiteral("Cr&op")));
    EXPECT_TRUE(s.isEnabled(QStringLiteral("Zoom to Window")));
    EXPECT_TRUE(s.scaleBoxEnabled && s.zoomControlsEnabled && s.scrollBarsVisible);

    // The toolbar key and the menu caption are switched on separately.
    s.setEnabled(QStringLiteral("Copy"), true);
    s.setEnabled(QStringLiteral("&Copy"), true);
    s.press(QStringLiteral("Scale"));
    s.press(QStringLiteral("FitWidth"));
    s.disableDocumentCommands();
    EXPECT_EQ(s.enabledToolbarKeys(), always);
    EXPECT_FALSE(s.isEnabled(QStringLiteral("&Copy")));
    EXPECT_FALSE(s.isEnabled(QStringLiteral("Show Crosshairs")));
    // disableDocumentCommands leaves Undo as it was.
    EXPECT_TRUE(s.isEnabled(QStringLiteral("&Undo"))); // not touched
    // Disabling a menu item keeps it visible.
    EXPECT_TRUE(s.isMenuVisible(QStringLiteral("&Copy")));
    EXPECT_FALSE(s.isPressed(QStringLiteral("Scale")));
    EXPECT_FALSE(s.isPressed(QStringLiteral("FitWidth")));
    EXPECT_FALSE(s.scaleBoxEnabled || s.zoomControlsEnabled || s.scrollBarsVisible || s.tabStripVisible);
}

TEST(CommandTable, GroupsReleaseTheirOwnMembersOnly)
{
    State s;
    s.press(QStringLiteral("Hand"));
    s.press(QStringLiteral("Zoom100"));
    s.press(QStringLiteral("Crop"));
    // Pressing Crop released Hand, which is in its group, but not Zoom100.
    EXPECT_FALSE(s.isPressed(QStringLiteral("Hand")));
    EXPECT_TRUE(s.isPressed(QStringLiteral("Crop")));
    EXPECT_TRUE(s.isPressed(QStringLiteral("Zoom100")));
    s.press(QStringLiteral("Fit"));
    // Fit and Zoom100 share a group apart from the tools, so Crop stays pressed.
    EXPECT_FALSE(s.isPressed(QStringLiteral("Zoom100")));
    EXPECT_TRUE(s.isPressed(QStringLiteral("Crop")));
}
