/*
 * Checks NotesEditorModel without widgets: how save() turns text, size and colours into the record
 * and the settings, which edits count as unsaved, and which typed strings are dropped. The fixture
 * deletes the settings file before each test, so no saved style carries over from one test to the
 * next.
 */
#include "core/Settings.h"
#include "records/NotesEditorModel.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
class NotesEditorModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(Settings::filePath());
        Settings::reload();
    }
};
}

TEST_F(NotesEditorModelTest, SaveRoundsTheRecordsSizeButTheSettingsKeepDecimals)
{
    NotesRecord record;
    NotesEditorModel model(&record);
    model.setText(QStringLiteral("line one\nline two"));
    // The record stores a whole size, so 8.25 becomes 8, while the settings and lastSavedStyle
    // keep 8.25.
    model.setFontSize(8.25);
    model.setForeColor(0x123456);
    model.save();
    EXPECT_EQ(record.text, QStringLiteral("line one~line two"));
    EXPECT_EQ(record.style.fontSize, 8);
    EXPECT_EQ(record.style.foreColor, 0x123456);
    EXPECT_TRUE(record.changed);
    EXPECT_EQ(Settings::read(QStringLiteral("Notes"), QStringLiteral("FontSize")), QStringLiteral("8.25"));
    // 0x123456 written in decimal is 1193046.
    EXPECT_EQ(Settings::read(QStringLiteral("Notes"), QStringLiteral("ForeColor")), QStringLiteral("1193046"));
    EXPECT_EQ(NotesEditorModel::lastSavedStyle().fontSize, 8.25);
}

TEST_F(NotesEditorModelTest, OnlyRealChangesCountAsUnsaved)
{
    NotesRecord record;
    record.text = QStringLiteral("a~b");
    record.changed = true; // left from an earlier editor
    // Building the model clears the record's changed flag and turns its tildes into newlines.
    NotesEditorModel model(&record);
    EXPECT_FALSE(record.changed);
    EXPECT_EQ(model.text(), QStringLiteral("a\nb"));
    // Setting values equal to the loaded ones is not a change.
    model.setText(QStringLiteral("a\nb"));
    model.setBackColor(record.style.backColor);
    EXPECT_FALSE(model.hasUnsavedChanges());
    model.setFontSize(0); // not a size
    EXPECT_FALSE(model.hasUnsavedChanges());
    model.setText(QStringLiteral("a\nbc"));
    EXPECT_TRUE(model.hasUnsavedChanges());
    model.save();
    EXPECT_FALSE(model.hasUnsavedChanges());
    model.setForeColor(0xFF);
    EXPECT_TRUE(model.hasUnsavedChanges());
}

TEST(NotesEditorKeys, TheSeparatorsCannotBeTyped)
{
    EXPECT_TRUE(NotesEditorModel::dropsTypedText(QStringLiteral("~")));
    EXPECT_TRUE(NotesEditorModel::dropsTypedText(QStringLiteral("|")));
    EXPECT_FALSE(NotesEditorModel::dropsTypedText(QStringLiteral("a")));
    EXPECT_FALSE(NotesEditorModel::dropsTypedText(QString()));
}
