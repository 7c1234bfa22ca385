/*
 * Checks DocumentRecords against a files.txt in a temporary folder. A saved record comes back on
 * load with its width, unit and notes. A path without a record empties only the note text, and an
 * empty path writes nothing. takeMessages reports an unreadable line once but every failed write.
 */
#include "records/DocumentRecords.h"

#include "TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test gets a new temporary folder, where files.txt is only a path until something writes it.
class DocumentRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { m_file = m_dir.filePath(QStringLiteral("files.txt")); }
    QTemporaryDir m_dir;
    QString m_file;
};
}

TEST_F(DocumentRecordsTest, ARecordComesBackWithItsWidthUnitAndNotes)
{
    DocumentRecords records(m_file);
    records.notes().text = QStringLiteral("Ribs~Spar");
    records.notes().style.fontName = QStringLiteral("Serif");
    records.notes().style.fontSize = 12;
    ASSERT_TRUE(records.save(QStringLiteral("/plans/wing.jpg"), 12.0f, Unit::Inch));
    // Emptying the notes before the load means the text and font checked below can only come from
    // the file.
    records.clearNotes();

    const auto r = records.load(QStringLiteral("/plans/wing.jpg"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->width, QStringLiteral("12."));
    EXPECT_EQ(r->unit, Unit::Inch);
    EXPECT_EQ(records.notes().text, QStringLiteral("Ribs~Spar"));
    EXPECT_EQ(records.notes().style.fontName, QStringLiteral("Serif"));
}

TEST_F(DocumentRecordsTest, AFileWithoutRecordEmptiesTheNotesButKeepsTheirStyle)
{
    DocumentRecords records(m_file);
    records.notes().text = QStringLiteral("from the tab before");
    records.notes().style.backColor = 0xABCDEF;
    records.notes().changed = true;
    // The text goes, but the style and the changed flag stay as they were before the load.
    EXPECT_FALSE(records.load(QStringLiteral("/plans/new.png")).has_value());
    EXPECT_TRUE(records.notes().text.isEmpty());
    EXPECT_EQ(records.notes().style.backColor, 0xABCDEF);
    EXPECT_TRUE(records.notes().changed);

    // A document without a file writes nothing.
    EXPECT_TRUE(records.save(QString(), 3.0f, Unit::Millimetre));
    EXPECT_FALSE(QFileInfo::exists(m_file));
}

TEST_F(DocumentRecordsTest, UnreadableLinesAreToldOnceAndFailedWritesEachTime)
{
    ASSERT_TRUE(TestEnv::writeFile(m_file, "/a.png|wide|in||0|0|Sans|8\r\n/b.png|2.|in||0|0|Sans|8\r\n"));
    DocumentRecords records(m_file);
    EXPECT_TRUE(records.load(QStringLiteral("/b.png")).has_value());
    const QStringList first = records.takeMessages();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first.first().contains(m_file + ", line 1: the width \"wide\" is not a number"))
        << qPrintable(first.first());
    // Reading the file again meets the same bad line, yet nothing new is reported.
    records.load(QStringLiteral("/b.png"));
    EXPECT_TRUE(records.takeMessages().isEmpty());

    // files.txt is a plain file here, so nothing can be written beneath it and both saves fail.
    DocumentRecords blocked(m_dir.filePath(QStringLiteral("files.txt/inside.txt")));
    EXPECT_FALSE(blocked.save(QStringLiteral("/c.png"), 1.0f, Unit::Inch));
    EXPECT_FALSE(blocked.save(QStringLiteral("/c.png"), 1.0f, Unit::Inch));
    EXPECT_EQ(blocked.takeMessages().size(), 2);
}
