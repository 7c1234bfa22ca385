#include "EditFixtures.h"
#include "edit/EditHistory.h"
#include "edit/EditRunner.h"
#include "edit/Orientation.h"
#include "edit/PictureEditor.h"

#include <QSignalSpy>
#include <QUndoGroup>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <map>

using namespace EditFixtures;

namespace {
// Documents as the window keeps them: a picture and a physical size per slot.
struct Store {
    std::map<int, PictureState> docs;
    EditHistory history{[this](int slot, const PictureState& s) { docs[slot] = s; }};

    Store()
    {
        history.setCurrentSize([this](int slot) { return QSizeF(docs[slot].width, docs[slot].height); });
    }
    void open(int slot, const QImage& picture, float width, float height, bool saved = true)
    {
        docs[slot] = PictureState{picture, width, height};
        history.addDocument(slot, saved);
        history.setActiveDocument(slot);
    }
    void edit(int slot, const PictureEdit& e)
    {
        const PictureState after = e.apply(docs[slot]);
        history.push(slot, e.text(), docs[slot], after);
    }
    QUndoGroup* group() { return history.group(); }
};
}

TEST(EditHistory, UndoAndRedoStayWithTheirDocument)
{
    Store s;
    const QImage a = threeByTwo();
    const QImage b = noise(5, 4, QImage::Format_Grayscale8);
    s.open(1, a, 300, 200);
    s.open(2, b, 50, 40);

    s.history.setActiveDocument(1);
    s.edit(1, PictureEdit::invert());
    const qint64 inverted = s.docs[1].picture.cacheKey();
    EXPECT_NE(inverted, a.cacheKey());

    // Document B has nothing to undo: Undo there leaves both alone.
    s.history.setActiveDocument(2);
    EXPECT_FALSE(s.group()->canUndo());
    s.group()->undo();
    EXPECT_EQ(s.docs[2].picture.cacheKey(), b.cacheKey());
    EXPECT_EQ(s.docs[1].picture.cacheKey(), inverted);
    s.edit(2, PictureEdit::flipVertical());
    const qint64 flipped = s.docs[2].picture.cacheKey();
    EXPECT_EQ(s.group()->undoText(), QString("Flip Vertical"));
    s.edit(2, PictureEdit::rotate(-1.5));
    EXPECT_EQ(s.group()->undoText(), QString("Rotate 1.5° CW"));
    s.group()->undo();

    // Back in A, Undo brings A's own picture back and leaves B's alone.
    s.history.setActiveDocument(1);
    EXPECT_EQ(s.group()->undoText(), QString("Invert"));
    s.group()->undo();
    EXPECT_EQ(s.docs[1].picture.cacheKey(), a.cacheKey()); // the snapshot shares the pixels
    EXPECT_EQ(s.docs[2].picture.cacheKey(), flipped);
    s.group()->redo();
    EXPECT_EQ(s.docs[1].picture.cacheKey(), inverted);

    // B's history went nowhere meanwhile.
    s.history.setActiveDocument(2);
    s.group()->undo();
    EXPECT_EQ(s.docs[2].picture.cacheKey(), b.cacheKey());

    // A closed document takes its history along.
    s.history.removeDocument(2);
    EXPECT_FALSE(s.history.hasDocument(2));
    EXPECT_FALSE(s.group()->canUndo());
}

TEST(EditHistory, ManyLevels)
{
    Store s;
    const QImage start = noise(7, 5, QImage::Format_RGB32);
    s.open(1, start, 7, 5);
    std::vector<qint64> keys{start.cacheKey()};
    for (int i = 0; i < 12; ++i) {
        s.edit(1, i % 2 ? PictureEdit::invert() : PictureEdit::rotateClockwise());
        keys.push_back(s.docs[1].picture.cacheKey());
    }
    for (int i = 11; i >= 0; --i) {
        ASSERT_TRUE(s.group()->canUndo()) << i;
        s.group()->undo();
        EXPECT_EQ(s.docs[1].picture.cacheKey(), keys[size_t(i)]);
    }
    EXPECT_FALSE(s.group()->canUndo());
    EXPECT_EQ(rowsOf(s.docs[1].picture), rowsOf(start));
    for (int i = 1; i <= 12; ++i) {
        s.group()->redo();
        EXPECT_EQ(s.docs[1].picture.cacheKey(), keys[size_t(i)]);
    }
}

TEST(EditHistory, PhysicalSizeThroughEditsAndUndo)
{
    // A plan 300 x 200 pixels measured at 1000 x 666.67 mm.
    const QImage plan = noise(300, 200, QImage::Format_Grayscale8);
    const float w = 1000.0f, h = float(1000.0 * 200 / 300);
    struct Case {
        const char* name;
        PictureEdit edit;
        QSize pixels;
        float width, height;
    } table[] = {
        {"quarter turn", PictureEdit::rotateClockwise(), {200, 300}, h, w},
        {"half turn", PictureEdit::rotate180(), {300, 200}, w, h},
        {"flip", PictureEdit::flipHorizontal(), {300, 200}, w, h},
        // The canvas grows to 360 x 323; the length per pixel stays.
        {"rotate 30", PictureEdit::rotate(30), {360, 323}, float(360 * (1000.0 / 300)), float(323 * (1000.0 / 300))},
        {"rotate 90 as an angle", PictureEdit::rotate(90), {200, 300}, h, w},
        {"resolution", PictureEdit::resize(QSize(150, 100), ResampleFilter::Lanczos3), {150, 100}, w, h},
        {"rescale", PictureEdit::rescale(1.5), {300, 200}, 1500.0f, float(h * 1.5)},
        {"monochrome", PictureEdit::monochrome(), {300, 200}, w, h},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        Store s;
        s.open(1, plan, w, h);
        s.edit(1, c.edit);
        EXPECT_EQ(s.docs[1].picture.size(), c.pixels);
        EXPECT_NEAR(s.docs[1].width, c.width, 1e-3);
        EXPECT_NEAR(s.docs[1].height, c.height, 1e-3);
        s.group()->undo();
        EXPECT_EQ(s.docs[1].picture.cacheKey(), plan.cacheKey());
        EXPECT_EQ(s.docs[1].width, w);
        EXPECT_EQ(s.docs[1].height, h);
        s.group()->redo();
        EXPECT_NEAR(s.docs[1].width, c.width, 1e-3);
    }
    // Rescale multiplies the physical size as it is, not a rounded copy.
    const PictureState r = PictureEdit::rescale(1.5).apply(PictureState{plan, 10.004f, 6.669f});
    EXPECT_FLOAT_EQ(r.width, 15.006f);
    EXPECT_EQ(r.picture.cacheKey(), plan.cacheKey());
}

TEST(EditHistory, ANewMeasurementSurvivesUndo)
{
    Store s;
    s.open(1, noise(30, 20, QImage::Format_RGB32), 300, 200);
    s.edit(1, PictureEdit::rotateCounterClockwise()); // 200 x 300
    // The user measures again: the plan is twice as large.
    s.docs[1].width = 400;
    s.docs[1].height = 600;
    s.group()->undo();
    EXPECT_EQ(s.docs[1].picture.size(), QSize(30, 20));
    EXPECT_FLOAT_EQ(s.docs[1].width, 600);
    EXPECT_FLOAT_EQ(s.docs[1].height, 400);
    s.group()->redo();
    EXPECT_FLOAT_EQ(s.docs[1].width, 400);
    EXPECT_FLOAT_EQ(s.docs[1].height, 600);
}

TEST(EditHistory, ChangedMarkFollowsTheCleanState)
{
    Store s;
    s.open(1, noise(8, 8, QImage::Format_RGB32), 8, 8);
    QSignalSpy marks(&s.history, &EditHistory::changedMarkChanged);
    EXPECT_FALSE(s.history.isChanged(1));

    s.edit(1, PictureEdit::invert());
    EXPECT_TRUE(s.history.isChanged(1));
    s.group()->undo(); // back to the state of the file
    EXPECT_FALSE(s.history.isChanged(1));
    s.group()->redo();
    EXPECT_TRUE(s.history.isChanged(1));
    ASSERT_EQ(marks.count(), 3);
    EXPECT_EQ(marks.at(0), (QList<QVariant>{1, true}));
    EXPECT_EQ(marks.at(1), (QList<QVariant>{1, false}));

    // Saved after the edit: that is the clean state now.
    s.history.markSaved(1);
    EXPECT_FALSE(s.history.isChanged(1));
    s.group()->undo();
    EXPECT_TRUE(s.history.isChanged(1));

    // A document that never was saved (a pasted picture) stays changed.
    s.open(2, noise(8, 8, QImage::Format_RGB32), 8, 8, false);
    EXPECT_TRUE(s.history.isChanged(2));
    s.edit(2, PictureEdit::invert());
    s.group()->undo();
    EXPECT_TRUE(s.history.isChanged(2));
}

TEST(EditHistory, MemoryBudgetDropsTheOldestSteps)
{
    Store s;
    const QImage start = noise(100, 100, QImage::Format_RGB32); // 40000 bytes
    s.open(1, start, 100, 100);
    s.open(2, noise(100, 100, QImage::Format_RGB32), 100, 100);
    s.history.setBudget(3 * 40000);
    s.history.setActiveDocument(1);
    s.edit(1, PictureEdit::invert());
    s.history.setActiveDocument(2);
    s.edit(2, PictureEdit::invert());
    s.history.setActiveDocument(1);
    for (int i = 0; i < 4; ++i)
        s.edit(1, PictureEdit::flipHorizontal());
    EXPECT_LE(s.history.heldBytes(), s.history.budget());

    // Document 1 made 5 steps; 2 of its snapshots and 1 of document 2's
    // fit. The oldest went first.
    EXPECT_EQ(s.history.stack(1)->count(), 2);
    EXPECT_EQ(s.history.stack(2)->count(), 1);
    EXPECT_EQ(s.group()->undoText(), QString("Flip Horizontal"));
    s.group()->undo();
    s.group()->undo();
    EXPECT_FALSE(s.group()->canUndo());
    // The saved state went with the dropped steps: no way back to clean.
    EXPECT_TRUE(s.history.isChanged(1));
    s.group()->redo();
    EXPECT_EQ(s.group()->undoText(), QString("Flip Horizontal"));

    // However small the budget, the newest step of each document stays.
    s.history.setBudget(0);
    EXPECT_EQ(s.history.stack(1)->index(), 1);
    EXPECT_EQ(s.history.stack(2)->count(), 1);
    s.history.setActiveDocument(2);
    EXPECT_TRUE(s.group()->canUndo());
}

TEST(EditRunner, RefusesAnEditTooLargeForMemory)
{
    Store s;
    const QImage plan = noise(2000, 1500, QImage::Format_RGB32); // 12 MB
    s.open(1, plan, 2000, 1500);
    EditRunner runner(&s.history);
    runner.availableMemory = [] { return qint64(80) << 20; };
    QSignalSpy started(&runner, &EditRunner::started);
    QString message;
    // A turn by 45 degrees needs a canvas of 2475 x 2475 pixels, 24.5 MB:
    // that leaves too little of the 80 MB.
    EXPECT_FALSE(runner.start(1, s.docs[1], PictureEdit::rotate(45), &message));
    EXPECT_TRUE(message.contains("not enough memory")) << message.toStdString();
    EXPECT_TRUE(message.contains("not changed"));
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(s.docs[1].picture.cacheKey(), plan.cacheKey());
    EXPECT_EQ(s.history.stack(1)->count(), 0);
    // A smaller result fits.
    EXPECT_TRUE(runner.start(1, s.docs[1], PictureEdit::monochrome(), &message));
    EXPECT_EQ(s.docs[1].picture.format(), QImage::Format_Mono);
    // A result no picture can hold is refused whatever the memory.
    runner.availableMemory = [] { return qint64(1) << 50; };
    EXPECT_FALSE(runner.start(1, s.docs[1], PictureEdit::resize(QSize(600000000, 10), ResampleFilter::Box),
                              &message));
    EXPECT_TRUE(message.contains("too large"));
}

TEST(EditRunner, LargePicturesRunAside)
{
    Store s;
    const QImage plan = noise(2500, 2000, QImage::Format_Grayscale8); // 5 megapixels
    s.open(1, plan, 250, 200);
    EditRunner runner(&s.history);
    QSignalSpy finished(&runner, &EditRunner::finished);
    ASSERT_TRUE(runner.start(1, s.docs[1], PictureEdit::rotate(1.5)));
    EXPECT_TRUE(runner.isBusy());
    // Undo is off while the edit runs, and a second edit waits its turn.
    EXPECT_FALSE(s.group()->canUndo());
    EXPECT_EQ(s.group()->activeStack(), nullptr);
    QString message;
    EXPECT_FALSE(runner.start(1, s.docs[1], PictureEdit::invert(), &message));
    EXPECT_TRUE(finished.wait(30000));
    EXPECT_FALSE(runner.isBusy());
    EXPECT_EQ(finished.first().at(1).toBool(), true);
    EXPECT_EQ(s.docs[1].picture.size(), Orientation::rotatedCanvas(QSize(2500, 2000), 1.5));
    EXPECT_TRUE(s.group()->canUndo());
    s.group()->undo();
    EXPECT_EQ(s.docs[1].picture.cacheKey(), plan.cacheKey());
}

TEST(PictureEditor, RunsOnTheSelectedDocumentAndReports)
{
    std::map<int, PictureState> docs;
    int current = -1;
    QStringList messages;
    PictureEditor::Host host;
    host.currentSlot = [&] { return current; };
    host.state = [&](int slot) { return docs[slot]; };
    host.apply = [&](int slot, const PictureState& s) { docs[slot] = s; };
    host.unit = [] { return Unit::Millimetre; };
    host.message = [&](const QString& text) { messages << text; };
    PictureEditor editor(host, nullptr);
    QSignalSpy marks(&editor, &PictureEditor::changedMarkChanged);
    QSignalSpy busy(&editor, &PictureEditor::busyChanged);

    EXPECT_FALSE(editor.run(PictureEdit::invert())); // no document: nothing to do
    docs[4] = PictureState{noise(3000, 2000, QImage::Format_Grayscale8), 300, 200};
    docs[9] = PictureState{threeByTwo(), 3, 2};
    editor.documentAdded(4, true);
    editor.documentAdded(9, false);
    current = 4;
    editor.documentSelected(4);

    // A 6-megapixel picture is turned aside, with the window told.
    ASSERT_TRUE(editor.run(PictureEdit::rotateClockwise()));
    EXPECT_EQ(busy.count(), 1);
    EXPECT_TRUE(busy.wait(30000));
    ASSERT_EQ(busy.count(), 2);
    EXPECT_EQ(busy.at(0).at(0).toBool(), true);
    EXPECT_EQ(busy.at(1).at(0).toBool(), false);
    EXPECT_EQ(docs[4].picture.size(), QSize(2000, 3000));
    EXPECT_FLOAT_EQ(docs[4].width, 200);
    ASSERT_EQ(marks.count(), 1);
    EXPECT_EQ(marks.at(0), (QList<QVariant>{4, true}));
    EXPECT_TRUE(editor.isChanged(4));
    EXPECT_TRUE(editor.isChanged(9)); // never saved

    // Saved: the mark goes; Undo after that brings it back.
    editor.documentSaved(4);
    EXPECT_FALSE(editor.isChanged(4));
    editor.undoGroup()->undo();
    EXPECT_TRUE(editor.isChanged(4));
    EXPECT_EQ(docs[4].picture.size(), QSize(3000, 2000));

    // A refusal reaches the window as a message and changes nothing.
    editor.runner()->availableMemory = [] { return qint64(1) << 20; };
    const qint64 before = docs[4].picture.cacheKey();
    EXPECT_FALSE(editor.run(PictureEdit::rotate(10)));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith("There is not enough memory"));
    EXPECT_EQ(docs[4].picture.cacheKey(), before);

    editor.documentRemoved(9);
    EXPECT_FALSE(editor.history()->hasDocument(9));
}
