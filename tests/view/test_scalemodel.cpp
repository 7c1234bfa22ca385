#include "view/models/ScaleModel.h"

#include <gtest/gtest.h>

namespace {
// A picture 6000 x 4000 pixels; the line lies on it in picture pixels.
const ScaleModel::Frame kPicture{6000, 4000};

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
    ASSERT_TRUE(h.SetScale(kPicture));
    EXPECT_FLOAT_EQ(h.PhysicalWidth(), 10.0f);
    EXPECT_NEAR(h.PhysicalHeight(), 6.667, 0.0005);
    EXPECT_FLOAT_EQ(h.PhysicalHeight(), static_cast<float>(10.0 / 1.5));

    // A vertical line of 1000 twips read as 2 units: height 8, width 12.
    ScaleModel v = WithLine(1000, 900, 1000, 1900, QLatin1Char('V'));
    v.SetText(QStringLiteral("2"));
    ASSERT_TRUE(v.SetScale(kPicture));
    EXPECT_FLOAT_EQ(v.PhysicalHeight(), 8.0f);
    EXPECT_FLOAT_EQ(v.PhysicalWidth(), 12.0f);
    // The full-width convention measures across whatever the direction.
    EXPECT_TRUE(v.FullWidthScale(20.0f, kPicture));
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
        EXPECT_FALSE(m.SetScale(kPicture)) << c.text;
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
        m.SetScale(kPicture);
        EXPECT_EQ(m.Text(), QString::fromLatin1(s.text));
        EXPECT_FLOAT_EQ(m.PhysicalWidth(), s.width) << s.text;
    }
    // The line measures back as the typed length.
    m.MeasureScaleLine(kPicture);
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
        {0, 6000, 254.0f, "254"},
    };
    for (const auto& c : cases) {
        ScaleModel m = WithLine(c.x1, 900, c.x2, 900);
        m.SetPhysicalSize(c.width, c.width / 1.5);
        m.MeasureScaleLine(kPicture);
        EXPECT_EQ(m.Text(), QString::fromLatin1(c.shown)) << c.x2;
    }
    // Vertical lines use the horizontal ratio.
    ScaleModel v = WithLine(1000, 900, 1000, 2400, QLatin1Char('V'));
    v.SetPhysicalSize(6, 4);
    v.MeasureScaleLine(kPicture);
    EXPECT_EQ(v.Text(), QStringLiteral("1.5"));
}

TEST(ScaleModel, UnitToggleConvertsAndMenuDoesNot)
{
    ScaleModel m = WithLine(1000, 900, 2500, 900);
    m.SetPhysicalSize(10, 10 / 1.5);
    m.ToggleUnit();
    EXPECT_EQ(m.Unit(), QStringLiteral("mm"));
    EXPECT_FLOAT_EQ(m.PhysicalWidth(), 254.0f);
    EXPECT_FLOAT_EQ(m.PhysicalHeight(), 254.0f * 4000 / 6000);
    EXPECT_EQ(m.Text(), QStringLiteral("0"));
    EXPECT_EQ(m.Caption(), QStringLiteral("Scale:               mm"));
    m.ToggleUnit();
    EXPECT_EQ(m.Unit(), QStringLiteral("in"));
    EXPECT_FLOAT_EQ(m.PhysicalWidth(), 10.0f);
    EXPECT_EQ(m.Caption(), QStringLiteral("Scale:               in"));
    // The size itself is converted, not its three-decimal text.
    ScaleModel odd = WithLine(0, 0, 6000, 0);
    odd.SetPhysicalSize(121.822914, 81.215276);
    odd.ToggleUnit();
    odd.ToggleUnit();
    EXPECT_FLOAT_EQ(odd.PhysicalWidth(), 121.822914f);

    // The menu right after a mouse-up (the box holds the measured length):
    // same numbers, new unit.
    ScaleModel menu = WithLine(1000, 900, 2500, 900);
    menu.SetPhysicalSize(10, 10 / 1.5);
    menu.MeasureScaleLine(kPicture);
    EXPECT_EQ(menu.Text(), QStringLiteral("2.5"));
    menu.SetUnitFromMenu(QStringLiteral("mm"), kPicture);
    EXPECT_EQ(menu.Unit(), QStringLiteral("mm"));
    EXPECT_FLOAT_EQ(menu.PhysicalWidth(), 10.0f);
    // Right after a toggle the box holds "0": nothing is applied.
    menu.ToggleUnit();
    EXPECT_FLOAT_EQ(menu.PhysicalWidth(), 10.0f / 25.4f);
    menu.SetUnitFromMenu(QStringLiteral("mm"), kPicture);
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

TEST(ScaleModel, FullWidthLineMeasuresTheWholeWidthExactly)
{
    // Picture widths and physical widths that do not divide evenly.
    const struct {
        double pixels;
        float width;
        const char* shown;
    } cases[] = {{3508, 297.19f, "297.19"}, {128, 500.0f, "500"}, {11695, 121.82291f, "121.823"},
                 {1, 0.001f, "0.001"}};
    for (const auto& c : cases) {
        const ScaleModel::Frame f{c.pixels, c.pixels * 0.7};
        ScaleModel m;
        m.SetPhysicalSize(1, 0.7);
        ASSERT_TRUE(m.FullWidthScale(c.width, f)) << c.pixels;
        EXPECT_EQ(m.PhysicalWidth(), c.width) << c.pixels; // exactly the width given
        EXPECT_EQ(m.Text(), QString::fromLatin1(c.shown));
        m.SetText(QStringLiteral("0"));
        m.FullWidthMeasurement(f);
        EXPECT_EQ(m.Text(), QString::fromLatin1(c.shown)) << c.pixels;
    }
}

TEST(ScaleModel, PixelAspectKeepsTheDisplayProportion)
{
    // Pixels shown twice as tall as wide: a 100 x 50 pixel picture is square.
    const ScaleModel::Frame f{100, 50, 2.0};
    ScaleModel m;
    m.SetScaleLine({0, 0, 0, 25});
    m.SetDirection(QLatin1Char('V'));
    m.SetText(QStringLiteral("5"));
    ASSERT_TRUE(m.SetScale(f));
    EXPECT_FLOAT_EQ(m.PhysicalHeight(), 10.0f);
    EXPECT_FLOAT_EQ(m.PhysicalWidth(), 10.0f);
    m.MeasureScaleLine(f);
    EXPECT_EQ(m.Text(), QStringLiteral("5"));
}

TEST(ScaleModel, LengthTextShowsAtMostThreeDecimals)
{
    const struct {
        double length;
        const char* shown;
    } cases[] = {{121.822914123535, "121.823"}, {3.14159, "3.142"}, {0.0004, "0"}, {12.3456, "12.346"},
                 {254, "254"}, {1218.2291, "1218.229"}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaleModel::LengthText(c.length), QString::fromLatin1(c.shown)) << c.length;
}
