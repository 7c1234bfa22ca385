#include "view/ScaleModel.h"

#include <gtest/gtest.h>

namespace {
// Display 6000 x 4000 twips at (300, 500).
const ScaleModel::Display kDisplay{300, 500, 6000, 4000};

ScaleModel WithLine(double x1, double y1, double x2, double y2, QChar dir = QLatin1Char('H'))
{
    ScaleModel m;
    m.SetPhysicalSize(4, 4 / 1.5);
    m.SetScaleLine({x1, y1, x2, y2});
    m.SetDirection(dir);
    return m;
}
} // namespace

TEST(ScaleModel, SetScaleHorizontalAndVertical)
{
    ScaleModel h = WithLine(1000, 900, 2500, 900);
    h.SetText(QStringLiteral("2.5"));
    ASSERT_TRUE(h.SetScale(kDisplay));
    EXPECT_FLOAT_EQ(h.PhysicalWidth(), 10.0f);
    EXPECT_NEAR(h.PhysicalHeight(), 6.667, 0.0005);
    EXPECT_FLOAT_EQ(h.PhysicalHeight(), static_cast<float>(10.0 / 1.5));

    // A vertical line of 1000 twips read as 2 units: height 8, width 12.
    ScaleModel v = WithLine(1000, 900, 1000, 1900, QLatin1Char('V'));
    v.SetText(QStringLiteral("2"));
    ASSERT_TRUE(v.SetScale(kDisplay));
    EXPECT_FLOAT_EQ(v.PhysicalHeight(), 8.0f);
    EXPECT_FLOAT_EQ(v.PhysicalWidth(), 12.0f);
    // The full-width convention measures across whatever the direction.
    EXPECT_TRUE(v.FullWidthScale(20.0f, kDisplay));
    EXPECT_FLOAT_EQ(v.PhysicalWidth(), 20.0f);
    EXPECT_EQ(v.Direction(), QLatin1Char('V'));
}

TEST(ScaleModel, ZeroDistanceOrLineKeepsSize)
{
    const struct {
        const char* text;
        double x2;
    } cases[] = {{"0", 2500}, {"", 2500}, {"abc", 2500}, {"2.5", 1000}};
    for (const auto& c : cases) {
        ScaleModel m = WithLine(1000, 900, c.x2, 900);
        m.SetText(QString::fromLatin1(c.text));
        EXPECT_FALSE(m.SetScale(kDisplay)) << c.text;
        EXPECT_FLOAT_EQ(m.PhysicalWidth(), 4.0f) << c.text;
    }
}

TEST(ScaleModel, TypingKeyByKeyAppliesEachPrefix)
{
    ScaleModel m = WithLine(1000, 900, 2500, 900); // a quarter of the display
    const struct {
        const char* text;
        float width;
    } steps[] = {{"1", 4.0f}, {"12", 48.0f}, {"12.", 48.0f}, {"12.5", 50.0f}};
    for (const auto& s : steps) {
        m.SetText(QString::fromLatin1(s.text));
        m.SetScale(kDisplay);
        EXPECT_EQ(m.Text(), QString::fromLatin1(s.text));
        EXPECT_FLOAT_EQ(m.PhysicalWidth(), s.width) << s.text;
    }
    // The line measures back as the typed length.
    m.MeasureScaleLine(kDisplay);
    EXPECT_EQ(m.Text(), QStringLiteral("12.5"));
}

TEST(ScaleModel, ScaleBoxChangeReactionAndKeyFilter)
{
    ScaleModel m;
    const struct {
        const char* in;
        const char* shown;
    } cases[] = {{"", "0"}, {"-3.5", "3.5"}, {"0", "0"}, {"7.25", "7.25"}, {"-0", "0"}};
    for (const auto& c : cases) {
        m.SetText(QString::fromLatin1(c.in));
        EXPECT_EQ(m.Text(), QString::fromLatin1(c.shown)) << c.in;
    }
    for (QChar c : QStringLiteral("0123456789."))
        EXPECT_TRUE(ScaleModel::KeyPasses(c)) << c.toLatin1();
    EXPECT_TRUE(ScaleModel::KeyPasses(QChar(8)));
    for (QChar c : QStringLiteral("-+,e \r\na"))
        EXPECT_FALSE(ScaleModel::KeyPasses(c)) << int(c.unicode());
    EXPECT_TRUE(ScaleModel::TypedFits(5, 0));
    EXPECT_FALSE(ScaleModel::TypedFits(6, 0));
    EXPECT_TRUE(ScaleModel::TypedFits(6, 2));
}

TEST(ScaleModel, MeasureScaleLineRoundsToThreeDecimals)
{
    // Physical width 6 over 6000 twips: 1 unit per 1000 twips.
    const struct {
        double x1, x2;
        float width;
        const char* shown;
    } cases[] = {
        {1000, 4141.59, 6.0f, "3.142"},  // 3.14159
        {4141.59, 1000, 6.0f, "3.142"},  // drawn leftwards: positive
        {1000, 1000, 6.0f, "0"},
        {300, 6300, 254.0f, "254"},
    };
    for (const auto& c : cases) {
        ScaleModel m = WithLine(c.x1, 900, c.x2, 900);
        m.SetPhysicalSize(c.width, c.width / 1.5);
        m.MeasureScaleLine(kDisplay);
        EXPECT_EQ(m.Text(), QString::fromLatin1(c.shown)) << c.x2;
    }
    // Vertical lines use the horizontal ratio.
    ScaleModel v = WithLine(1000, 900, 1000, 2400, QLatin1Char('V'));
    v.SetPhysicalSize(6, 4);
    v.MeasureScaleLine(kDisplay);
    EXPECT_EQ(v.Text(), QStringLiteral("1.5"));
}

TEST(ScaleModel, UnitToggleConvertsAndMenuDoesNot)
{
    ScaleModel m = WithLine(1000, 900, 2500, 900);
    m.SetPhysicalSize(10, 6.5f);
    m.ToggleUnit(kDisplay);
    EXPECT_EQ(m.Unit(), QStringLiteral("mm"));
    EXPECT_FLOAT_EQ(m.PhysicalWidth(), 254.0f);
    EXPECT_FLOAT_EQ(m.PhysicalHeight(), 254.0f * 4000 / 6000);
    EXPECT_EQ(m.Text(), QStringLiteral("0"));
    EXPECT_EQ(m.Caption(), QStringLiteral("Scale:               mm"));
    m.ToggleUnit(kDisplay);
    EXPECT_EQ(m.Unit(), QStringLiteral("in"));
    EXPECT_FLOAT_EQ(m.PhysicalWidth(), 10.0f);
    EXPECT_EQ(m.Caption(), QStringLiteral("Scale:               in"));

    // The menu right after a mouse-up (the box holds the measured length):
    // same numbers, new unit.
    ScaleModel menu = WithLine(1000, 900, 2500, 900);
    menu.SetPhysicalSize(10, 10 / 1.5);
    menu.MeasureScaleLine(kDisplay);
    EXPECT_EQ(menu.Text(), QStringLiteral("2.5"));
    menu.SetUnitFromMenu(QStringLiteral("mm"), kDisplay);
    EXPECT_EQ(menu.Unit(), QStringLiteral("mm"));
    EXPECT_FLOAT_EQ(menu.PhysicalWidth(), 10.0f);
    // Right after a toggle the box holds "0": nothing is applied.
    menu.ToggleUnit(kDisplay);
    EXPECT_FLOAT_EQ(menu.PhysicalWidth(), 10.0f / 25.4f);
    menu.SetUnitFromMenu(QStringLiteral("mm"), kDisplay);
    EXPECT_FLOAT_EQ(menu.PhysicalWidth(), 10.0f / 25.4f);
}

TEST(ScaleModel, NewPictureResetsToInchesAtScreenResolution)
{
    ScaleModel m;
    m.SetUnit(QStringLiteral("mm"));
    m.ResetToInches(2480, 3508, 15, 15);
    EXPECT_FLOAT_EQ(m.PhysicalWidth(), 2480 * 15 / 1440.0f);
    EXPECT_FLOAT_EQ(m.PhysicalHeight(), 3508 * 15 / 1440.0f);
    EXPECT_EQ(m.Unit(), QStringLiteral("mm"));
}
