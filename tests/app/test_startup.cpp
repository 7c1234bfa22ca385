#include "app/CommandLine.h"
#include "app/OpenQueue.h"
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

TEST(CommandLine, NamesStayAsGivenAndBecomeAbsolute)
{
    struct Case {
        QStringList args;
        bool airfoil;
        QStringList files;
    };
    const QString here = "/home/me/plans";
    const Case cases[] = {
        {{}, false, {}},
        {{"/A"}, true, {}},
        {{"/a"}, true, {}},
        {{"--airfoil"}, true, {}},
        // A relative name belongs to the folder the program started in.
        {{"with space.bmp"}, false, {here + "/with space.bmp"}},
        // Quotes are part of the name.
        {{"plan\"A.bmp"}, false, {here + "/plan\"A.bmp"}},
        {{"\"quoted\".png"}, false, {here + "/\"quoted\".png"}},
        {{"../wing.png"}, false, {"/home/me/wing.png"}},
        {{"./sub/rib.png"}, false, {here + "/sub/rib.png"}},
        {{"/abs/plan.png"}, false, {"/abs/plan.png"}},
        {{" lead.png"}, false, {here + "/ lead.png"}},
        // Beside another argument "/A" is a file.
        {{"/A", "b.png"}, false, {"/A", here + "/b.png"}},
        {{"a.png", "b.png"}, false, {here + "/a.png", here + "/b.png"}},
    };
    for (const Case& c : cases) {
        const CommandLine got = CommandLine::parse(c.args, here);
        EXPECT_EQ(got.airfoilOnly, c.airfoil) << c.args.join('|').toStdString();
        EXPECT_EQ(got.files, c.files) << c.args.join('|').toStdString();
    }
}

TEST(OpenQueue, StartedFileFirstThenHandedOverInArrivalOrder)
{
    QStringList opened;
    OpenQueue queue([&](const QString& p) { opened << p; });
    queue.add("/started.png");
    queue.add("/handed1.png");
    queue.add("/handed2.png");
    EXPECT_TRUE(opened.isEmpty()); // nothing before start-up is done
    queue.setReady();
    EXPECT_EQ(opened, QStringList({"/started.png", "/handed1.png", "/handed2.png"}));
    queue.add("/later.png");
    EXPECT_EQ(opened.last(), "/later.png"); // at once after start-up
}

TEST(OpenQueue, FileArrivingWhileAnotherOpensWaitsItsTurn)
{
    // Opening may run the event loop (a message box); a hand-over then
    // arrives in the middle of it.
    QStringList events;
    OpenQueue* q = nullptr;
    OpenQueue queue([&](const QString& p) {
        events << "begin " + p;
        if (p == "/a.png")
            q->add("/c.png");
        events << "end " + p;
    });
    q = &queue;
    queue.add("/a.png");
    queue.add("/b.png");
    queue.setReady();
    EXPECT_EQ(events, QStringList({"begin /a.png", "end /a.png", "begin /b.png", "end /b.png", "begin /c.png",
                                   "end /c.png"}));
    EXPECT_TRUE(queue.waiting().isEmpty());
}

TEST(WindowPlacement, FirstStartTakesThreeQuartersCentred)
{
    struct Case {
        QRect available;
        QRect expected;
    };
    const Case cases[] = {
        {{0, 0, 1600, 1000}, {200, 125, 1200, 750}},
        // A panel at the top: centred in what is left.
        {{0, 32, 1600, 968}, {200, 153, 1200, 726}},
        // A second screen to the right.
        {{1920, 0, 1280, 1024}, {2080, 128, 960, 768}},
        {{0, 0, 801, 601}, {100, 75, 600, 450}},
    };
    for (const Case& c : cases) {
        const QRect got = WindowPlacement::firstStart(c.available);
        EXPECT_EQ(got, c.expected) << c.available.x() << "," << c.available.y() << " " << c.available.width() << "x"
                                   << c.available.height();
        EXPECT_TRUE(c.available.contains(got));
    }
}
