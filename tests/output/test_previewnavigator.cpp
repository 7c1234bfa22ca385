#include "output/PreviewNavigator.h"

#include <Qt>
#include <gtest/gtest.h>

namespace {
struct State {
    int page;
    bool first, previous, next, last;
};
void expectState(const PreviewNavigator& n, const State& s)
{
    EXPECT_EQ(n.page(), s.page);
    EXPECT_EQ(n.firstEnabled(), s.first);
    EXPECT_EQ(n.previousEnabled(), s.previous);
    EXPECT_EQ(n.nextEnabled(), s.next);
    EXPECT_EQ(n.lastEnabled(), s.last);
}
enum Button { First, Previous, Next, Last };
bool press(PreviewNavigator& n, Button b)
{
    switch (b) {
    case First: return n.first();
    case Previous: return n.previous();
    case Next: return n.next();
    case Last: return n.last();
    }
    return false;
}
} // namespace

// A sequence of presses on N pages and the state after each.
TEST(PreviewNavigator, ButtonSequences)
{
    struct Step {
        Button button;
        bool shows;
        State after;
    };
    struct Case {
        int pages;
        std::vector<Step> steps;
    } cases[] = {
        // One page: Next and Last stay enabled but change nothing.
        {1, {{Next, false, {1, false, false, true, true}},
             {Last, false, {1, false, false, true, true}},
             {Previous, false, {1, false, false, true, true}},
             {First, false, {1, false, false, true, true}}}},
        {6, {{Last, true, {6, true, true, false, false}},
             {Next, false, {6, true, true, false, false}},
             {Previous, true, {5, true, true, true, true}},
             {First, true, {1, false, false, true, true}},
             {Previous, false, {1, false, false, true, true}},
             {Next, true, {2, true, true, true, true}},
             {Next, true, {3, true, true, true, true}}}},
    };
    for (const Case& c : cases) {
        PreviewNavigator n;
        n.open(c.pages);
        expectState(n, {1, false, false, true, true});
        int i = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(testing::Message() << c.pages << " pages, step " << i++);
            EXPECT_EQ(press(n, s.button), s.shows);
            expectState(n, s.after);
        }
    }
}

// A typed page is clamped to 1..N and the buttons follow the page shown,
// as after a button: 99 of 6 is the last page, so First and Previous work.
TEST(PreviewNavigator, TypedPageIsClampedAndSettlesButtons)
{
    struct Case {
        bool fromLast;  // typed while the last page is shown
        const char* typed;
        int shown;
        State after;
    } cases[] = {
        {false, "4", 4, {4, true, true, true, true}},
        {false, "99", 6, {6, true, true, false, false}},
        {false, "99999999999999999999", 6, {6, true, true, false, false}},
        {false, "6", 6, {6, true, true, false, false}},
        {true, "0", 1, {1, false, false, true, true}},
        {true, "1", 1, {1, false, false, true, true}},
        // Nothing to show: the page and the buttons stay.
        {true, "", 0, {6, true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed \"" << c.typed << "\"" << (c.fromLast ? " on page 6" : ""));
        PreviewNavigator n;
        n.open(6);
        if (c.fromLast)
            n.last();
        EXPECT_EQ(n.goTo(QString::fromLatin1(c.typed)), c.shown);
        expectState(n, c.after);
    }
    PreviewNavigator none;
    none.open(0);
    EXPECT_EQ(none.goTo(QStringLiteral("3")), 0);
}

TEST(PreviewNavigator, PageBoxKeys)
{
    EXPECT_TRUE(PreviewNavigator::acceptsKey(Qt::Key_7, QStringLiteral("7")));
    EXPECT_TRUE(PreviewNavigator::acceptsKey(Qt::Key_Backspace, QString()));
    EXPECT_TRUE(PreviewNavigator::acceptsKey(Qt::Key_Return, QStringLiteral("\r")));
    EXPECT_FALSE(PreviewNavigator::acceptsKey(Qt::Key_A, QStringLiteral("a")));
    EXPECT_FALSE(PreviewNavigator::acceptsKey(Qt::Key_Minus, QStringLiteral("-")));
    EXPECT_FALSE(PreviewNavigator::acceptsKey(Qt::Key_Period, QStringLiteral(".")));
}

// The sheet fits the width or the height of the area, is centred, and the
// page image sits inside it at the margins, scaled like the paper.
TEST(PreviewSheet, FitsAndCentres)
{
    // A4 portrait paper 11906 x 16838 twips, printable 11339 x 16271, margins 283.
    const double pw = 11906, ph = 16838, tw = 11339, th = 16271, m = 283.5;
    struct Case {
        int fw, fh;
        bool fitsWidth;
    } cases[] = {{15000, 12000, false}, {6000, 12000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fw);
        const PreviewSheet s = layoutPreviewSheet(c.fw, c.fh, pw, ph, tw, th, m, m, 300);
        if (c.fitsWidth) {
            EXPECT_EQ(s.outline.width(), c.fw - 500);
        } else {
            EXPECT_EQ(s.outline.height(), c.fh - 300 - 500);
        }
        EXPECT_NEAR(double(s.outline.height()) / s.outline.width(), ph / pw, 0.002);
        EXPECT_NEAR(s.outline.left(), (c.fw - s.outline.width()) / 2, 1);
        EXPECT_NEAR(s.outline.top(), (c.fh - s.outline.height()) / 2, 1);
        EXPECT_EQ(s.shadow, s.outline.translated(50, 50));
        const double scale = s.outline.height() / ph;
        EXPECT_NEAR(s.image.left(), s.outline.left() + m * scale, 1);
        EXPECT_NEAR(s.image.width(), tw * scale, 1);
        EXPECT_TRUE(s.outline.contains(s.image));
    }
}
