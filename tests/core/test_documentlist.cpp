#include "core/DocumentList.h"

#include <gtest/gtest.h>

using Answer = DocumentList::SaveAnswer;

namespace {
QImage Picture()
{
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

QStringList Names(const DocumentList& docs)
{
    QStringList names;
    for (int i = 0; i < docs.Count(); ++i)
        names << docs.At(i).name;
    return names;
}

// A list of documents "a", "b", "c"... with the given changed flags.
DocumentList Make(const std::vector<bool>& changed)
{
    DocumentList docs;
    for (size_t i = 0; i < changed.size(); ++i) {
        QString name(QChar('a' + static_cast<int>(i)));
        docs.Add(name, "/plans/" + name + ".png", Picture());
        docs.At(docs.CurrentIndex()).changed = changed[i];
    }
    return docs;
}
}

TEST(DocumentList, UntitledNamesFollowTheSlotCounterNeverLowered)
{
    DocumentList docs;
    QString a, b, c;
    docs.Add(a, "", Picture());
    docs.Add(b, "", Picture());
    docs.RemoveCurrent();
    docs.RemoveCurrent();
    ASSERT_TRUE(docs.IsEmpty());
    docs.Add(c, "", Picture());
    EXPECT_EQ(a, "Untitled1");
    EXPECT_EQ(c, "Untitled3");
    EXPECT_EQ(docs.Current()->slot, 3);
    QString named = "plan.png";
    docs.Add(named, "/x/plan.png", Picture());
    EXPECT_EQ(named, "plan.png");
    EXPECT_EQ(docs.Current()->slot, 4);
}

TEST(DocumentList, DocumentsShareThePicturePixels)
{
    DocumentList docs;
    const QImage img = Picture();
    QString n;
    docs.Add(n, "", img);
    EXPECT_EQ(docs.Current()->picture.constBits(), img.constBits());
}

TEST(DocumentList, RemovingSelectsTheLeftNeighbourOrTheNewFirst)
{
    struct Case {
        int select;
        QStringList left;
        QString selected;
    };
    const Case cases[] = {
        {0, {"b", "c"}, "b"},
        {1, {"a", "c"}, "a"},
        {2, {"a", "b"}, "b"},
    };
    for (const Case& c : cases) {
        DocumentList docs = Make({false, false, false});
        docs.Select(c.select);
        docs.RemoveCurrent();
        EXPECT_EQ(Names(docs), c.left);
        EXPECT_EQ(docs.Current()->name, c.selected);
    }
    DocumentList one = Make({false});
    EXPECT_EQ(one.RemoveCurrent(), -1);
    EXPECT_EQ(one.Current(), nullptr);
}

TEST(DocumentList, CloseAllStopsAtCancelAndAsksNoFurther)
{
    DocumentList docs = Make({true, true, true});
    docs.Select(0);
    QStringList asked, recorded;
    std::vector<Answer> answers{Answer::No, Answer::Cancel};
    DocumentList::CloseHooks h;
    h.saveRecord = [&](const Document& d) { recorded << d.name; };
    h.askSave = [&](const Document& d) {
        asked << d.name;
        Answer a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    EXPECT_FALSE(docs.CloseAll(h));
    EXPECT_EQ(asked, QStringList({"a", "b"}));
    EXPECT_EQ(Names(docs), QStringList({"b", "c"}));
    EXPECT_EQ(docs.Current()->name, "b");
    EXPECT_TRUE(docs.CloseCancelled());
    EXPECT_EQ(recorded, QStringList({"a", "b"}));
}

TEST(DocumentList, CloseUnchangedWritesRecordWithoutAsking)
{
    DocumentList docs = Make({false, false});
    QString untitled;
    docs.Add(untitled, "", Picture());
    int asked = 0;
    QStringList recorded;
    DocumentList::CloseHooks h;
    h.saveRecord = [&](const Document& d) { recorded << d.name; };
    h.askSave = [&](const Document&) {
        ++asked;
        return Answer::Cancel;
    };
    EXPECT_TRUE(docs.CloseAll(h));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(docs.IsEmpty());
    // A document without a file has no record.
    EXPECT_EQ(recorded, QStringList({"b", "a"}));
}

TEST(DocumentList, SaveAnswersDecideWhatStays)
{
    struct Case {
        Answer answer;
        bool saveSucceeds;
        int left;
        bool cancelled;
    };
    const Case cases[] = {
        {Answer::Yes, true, 0, false},
        {Answer::Yes, false, 1, true}, // a cancelled Save As keeps the document and stops closing
        {Answer::No, true, 0, false},
        {Answer::Cancel, true, 1, true},
    };
    for (const Case& c : cases) {
        DocumentList docs = Make({true});
        int saves = 0;
        DocumentList::CloseHooks h;
        h.askSave = [&](const Document&) { return c.answer; };
        h.saveAs = [&](Document&) {
            ++saves;
            return c.saveSucceeds;
        };
        EXPECT_EQ(docs.CloseAll(h), !c.cancelled);
        EXPECT_EQ(docs.Count(), c.left);
        EXPECT_EQ(saves, c.answer == Answer::Yes ? 1 : 0);
    }
}
