/*
 * Tests DocumentList, which holds open documents with one current selection and can close them all
 * through caller-supplied hooks. The make helper builds documents named a, b, c… with chosen
 * changed flags, and the last one added is current. The tests check slot numbering for untitled
 * documents and which neighbour becomes current after a removal. They also check how closeAll uses
 * its askSave, saveRecord and saveAs hooks: stopping at Cancel, skipping the question for
 * unchanged documents, and keeping a document whose save fails.
 */
#include "core/DocumentList.h"

#include <gtest/gtest.h>

using Answer = DocumentList::SaveAnswer;

namespace {
QImage picture()
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

QStringList names(const DocumentList& docs)
{
    QStringList names;
    for (int i = 0; i < docs.count(); ++i)
        names << docs.at(i).name;
    return names;
}

// A list of documents "a", "b", "c"... with the given changed flags.
DocumentList make(const std::vector<bool>& changed)
{
    DocumentList docs;
    for (size_t i = 0; i < changed.size(); ++i) {
        // add takes the name by reference and may rewrite it, so each document needs its own
        // variable.
        QString name(QChar('a' + static_cast<int>(i)));
        docs.add(name, "/plans/" + name + ".png", picture());
        // add makes the new document current, so this sets the flag on the one just added.
        docs.at(docs.currentIndex()).changed = changed[i];
    }
    return docs;
}
}

TEST(DocumentList, UntitledNamesFollowTheSlotCounterNeverLowered)
{
    DocumentList docs;
    QString a, b, c;
    // An empty name is replaced by "Untitled" plus the document's slot number.
    docs.add(a, "", picture());
    docs.add(b, "", picture());
    docs.removeCurrent();
    docs.removeCurrent();
    ASSERT_TRUE(docs.isEmpty());
    // Both earlier documents were removed, yet the counter is not lowered: the third document gets
    // slot 3, not 1.
    docs.add(c, "", picture());
    EXPECT_EQ(a, "Untitled1");
    EXPECT_EQ(c, "Untitled3");
    EXPECT_EQ(docs.current()->slot, 3);
    QString named = "plan.png";
    // A given name is kept unchanged, but the document still takes the next slot, 4.
    docs.add(named, "/x/plan.png", picture());
    EXPECT_EQ(named, "plan.png");
    EXPECT_EQ(docs.current()->slot, 4);
}

TEST(DocumentList, DocumentsShareThePicturePixels)
{
    DocumentList docs;
    const QImage img = picture();
    QString n;
    docs.add(n, "", img);
    EXPECT_EQ(docs.current()->picture.constBits(), img.constBits());
}

TEST(DocumentList, RemovingSelectsTheLeftNeighbourOrTheNewFirst)
{
    struct Case {
        int select;
        QStringList left;
        QString selected;
    };
    // After removing index 0 the new first document is selected. Removing any other index selects
    // its left neighbour, such as a for b, and b for c.
    const Case cases[] = {
        {0, {"b", "c"}, "b"},
        {1, {"a", "c"}, "a"},
        {2, {"a", "b"}, "b"},
    };
    for (const Case& c : cases) {
        DocumentList docs = make({false, false, false});
        docs.select(c.select);
        docs.removeCurrent();
        EXPECT_EQ(names(docs), c.left);
        EXPECT_EQ(docs.current()->name, c.selected);
    }
    DocumentList one = make({false});
    // Removing the only document returns -1 and leaves no current document.
    EXPECT_EQ(one.removeCurrent(), -1);
    EXPECT_EQ(one.current(), nullptr);
}

TEST(DocumentList, CloseAllStopsAtCancelAndAsksNoFurther)
{
    DocumentList docs = make({true, true, true});
    docs.select(0);
    QStringList asked, recorded;
    // Consumed in order: No for a, then Cancel for b. A third question would read from an empty
    // vector, so c must never be asked.
    std::vector<Answer> answers{Answer::No, Answer::Cancel};
    DocumentList::CloseHooks h;
    h.saveRecord = [&](const Document& d) { recorded << d.name; };
    h.askSave = [&](const Document& d) {
        asked << d.name;
        Answer a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    EXPECT_FALSE(docs.closeAll(h));
    EXPECT_EQ(asked, QStringList({"a", "b"}));
    EXPECT_EQ(names(docs), QStringList({"b", "c"}));
    EXPECT_EQ(docs.current()->name, "b");
    EXPECT_TRUE(docs.closeCancelled());
    // b's record is written even though closing it was cancelled, so the record is saved before
    // the question is asked.
    EXPECT_EQ(recorded, QStringList({"a", "b"}));
}

TEST(DocumentList, CloseUnchangedWritesRecordWithoutAsking)
{
    DocumentList docs = make({false, false});
    QString untitled;
    // The untitled document is added last and so is current. Closing starts there and moves left
    // through b and a.
    docs.add(untitled, "", picture());
    int asked = 0;
    QStringList recorded;
    DocumentList::CloseHooks h;
    h.saveRecord = [&](const Document& d) { recorded << d.name; };
    h.askSave = [&](const Document&) {
        ++asked;
        return Answer::Cancel;
    };
    EXPECT_TRUE(docs.closeAll(h));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(docs.isEmpty());
    // A document without a file has no record.
    EXPECT_EQ(recorded, QStringList({"b", "a"}));
}

TEST(DocumentList, SaveAnswersDecideWhatStays)
{
    struct Case {
        Answer answer;
        bool saveSucceeds;
        int left;
        // cancelled means closeAll returns false and stops.
        bool cancelled;
    };
    const Case cases[] = {
        {Answer::Yes, true, 0, false},
        {Answer::Yes, false, 1, true}, // a cancelled Save As keeps the document and stops closing
        {Answer::No, true, 0, false},
        {Answer::Cancel, true, 1, true},
    };
    for (const Case& c : cases) {
        DocumentList docs = make({true});
        int saves = 0;
        DocumentList::CloseHooks h;
        h.askSave = [&](const Document&) { return c.answer; };
        h.saveAs = [&](Document&) {
            ++saves;
            return c.saveSucceeds;
        };
        EXPECT_EQ(docs.closeAll(h), !c.cancelled);
        EXPECT_EQ(docs.count(), c.left);
        // saveAs runs only on a Yes answer.
        EXPECT_EQ(saves, c.answer == Answer::Yes ? 1 : 0);
    }
}
