/*
 * Exercises ScaleModel, which converts between a scale line on a picture, the length typed for it,
 * and the picture's physical width and height. A model is set up with setPhysicalSize,
 * setScaleLine and setDirection. Typed text is then either applied with setScale, which rescales
 * both sides and returns false when nothing is applied, or the line is read back into text with
 * measureScaleLine. Frame carries the picture's pixel size and an optional pixel aspect. Unit
 * toggles, menu unit changes, resets for a new picture and the three-decimal text are each checked
 * on their own.
 */
#include "view/models/ScaleModel.h"

#include <gtest/gtest.h>

namespace {
// A picture 6000 x 4000 pixels; the line lies on it in picture pixels.
const ScaleModel::Frame kPicture{6000, 4000};

// The starting size, 4 by 4 / 1.5, has the picture's own 6000:4000 proportion, so setting one side
// scales the other by 1.5.
ScaleModel withLine(double x1, double y1, double x2, double y2, QChar dir = QLatin1Char('H'))
{
    ScaleModel m;
    m.setPhysicalSize(4, 4 / 1.5);
    m.setScaleLine({x1, y1, x2, y2});
    m.setDirection(dir);
    return m;
}
} // namespace

TEST(ScaleModel, SetScaleHorizontalAndVertical)
{
    // The line spans 1500 of 6000 pixels, so 2.5 units give a width of 2.5 * 6000 / 1500 = 10 and
    // a height of 10 / 1.5.
    ScaleModel h = withLine(1000, 900, 2500, 900);
    h.setText(QStringLiteral("2.5"));
    ASSERT_TRUE(h.setScale(kPicture));
    EXPECT_FLOAT_EQ(h.physicalWidth(), 10.0f);
    EXPECT_NEAR(h.physicalHeight(), 6.667, 0.0005);
    EXPECT_FLOAT_EQ(h.physicalHeight(), static_cast<float>(10.0 / 1.5));

    // A vertical line of 1000 twips read as 2 units: height 8, width 12.
    ScaleModel v = withLine(1000, 900, 1000, 1900, QLatin1Char('V'));
    v.setText(QStringLiteral("2"));
    ASSERT_TRUE(v.setScale(kPicture));
    EXPECT_FLOAT_EQ(v.physicalHeight(), 8.0f);
    EXPECT_FLOAT_EQ(v.physicalWidth(), 12.0f);
    // The full-width convention measures across whatever the direction.
    EXPECT_TRUE(v.fullWidthScale(20.0f, kPicture));
    EXPECT_FLOAT_EQ(v.physicalWidth(), 20.0f);
    EXPECT_EQ(v.direction(), QLatin1Char('V'));
}

TEST(ScaleModel, ZeroDistanceOrLineKeepsSize)
{
    const struct {
        const char* text;
        double x2;
    } cases[] = {{"0", 2500}, {"", 2500}, {"abc", 2500}, {"2.5", 1000}};
    // Text that reads as zero, is empty or is not a number, and a line of zero length, each make
    // setScale return false and keep the width at 4.
    for (const auto& c : cases) {
        ScaleModel m = withLine(1000, 900, c.x2, 900);
        m.setText(QString::fromLatin1(c.text));
        EXPECT_FALSE(m.setScale(kPicture)) << c.text;
        EXPECT_FLOAT_EQ(m.physicalWidth(), 4.0f) << c.text;
    }
}

TEST(ScaleModel, TypingKeyByKeyAppliesEachPrefix)
{
    ScaleModel m = withLine(1000, 900, 2500, 900); // a quarter of the display
    const struct {
        const char* text;
        float width;
    } steps[] = {{"1", 4.0f}, {"12", 48.0f}, {"12.", 48.0f}, {"12.5", 50.0f}};
    // Each prefix is applied as typed. "1" gives 1 * 6000 / 1500 = 4 and "12" gives 48. The
    // trailing point changes nothing, and "12.5" gives 50. The text itself is never rewritten
    // while typing.
    for (const auto& s : steps) {
        m.setText(QString::fromLatin1(s.text));
        m.setScale(kPicture);
        EXPECT_EQ(m.text(), QString::fromLatin1(s.text));
        EXPECT_FLOAT_EQ(m.physicalWidth(), s.width) << s.text;
    }
    // The line measures back as the typed length.
    m.measureScaleLine(kPicture);
    // 1500 pixels at 50 units per 6000 pixels measure back as 12.5.
    EXPECT_EQ(m.text(), QStringLiteral("12.5"));
}

TEST(ScaleModel, ScaleBoxChangeReactionAndKeyFilter)
{
    ScaleModel m;
    const struct {
        const char* in;
        const char* shown;
    } cases[] = {{"", "0"}, {"-3.5", "3.5"}, {"0", "0"}, {"7.25", "7.25"}, {"-0", "0"}};
    // setText normalises the box: empty shows 0, and a leading minus is dropped, so "-0" becomes
    // "0".
    for (const auto& c : cases) {
        m.setText(QString::fromLatin1(c.in));
        EXPECT_EQ(m.text(), QString::fromLatin1(c.shown)) << c.in;
    }
    for (QChar c : QStringLiteral("0123456789."))
        EXPECT_TRUE(ScaleModel::keyPasses(c)) << c.toLatin1();
    // Character 8, backspace, passes so that the box can still be edited.
    EXPECT_TRUE(ScaleModel::keyPasses(QChar(8)));
    for (QChar c : QStringLiteral("-+,e \r\na"))
        EXPECT_FALSE(ScaleModel::keyPasses(c)) << int(c.unicode());
    // With 0 as the second argument five characters fit and six do not; with 2, six fit.
    EXPECT_TRUE(ScaleModel::typedFits(5, 0));
    EXPECT_FALSE(ScaleModel::typedFits(6, 0));
    EXPECT_TRUE(ScaleModel::typedFits(6, 2));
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
    // At 1 unit per 1000 pixels, 3141.59 pixels read as 3.14159 and show as 3.142. A line drawn
    // right to left measures the same positive length.
    for (const auto& c : cases) {
        ScaleModel m = withLine(c.x1, 900, c.x2, 900);
        m.setPhysicalSize(c.width, c.width / 1.5);
        m.measureScaleLine(kPicture);
        EXPECT_EQ(m.text(), QString::fromLatin1(c.shown)) << c.x2;
    }
    // Vertical lines use the horizontal ratio.
    ScaleModel v = withLine(1000, 900, 1000, 2400, QLatin1Char('V'));
    v.setPhysicalSize(6, 4);
    v.measureScaleLine(kPicture);
    EXPECT_EQ(v.text(), QStringLiteral("1.5"));
}

TEST(ScaleModel, UnitToggleConvertsAndMenuDoesNot)
{
    ScaleModel m = withLine(1000, 900, 2500, 900);
    m.setPhysicalSize(10, 10 / 1.5);
    // Inches to millimetres multiplies by 25.4, so 10 becomes 254. The box is cleared to 0, not
    // converted.
    m.toggleUnit();
    EXPECT_EQ(m.unit(), Unit::Millimetre);
    EXPECT_FLOAT_EQ(m.physicalWidth(), 254.0f);
    EXPECT_FLOAT_EQ(m.physicalHeight(), 254.0f * 4000 / 6000);
    EXPECT_EQ(m.text(), QStringLiteral("0"));
    EXPECT_EQ(m.caption(), QStringLiteral("Scale:               mm"));
    m.toggleUnit();
    EXPECT_EQ(m.unit(), Unit::Inch);
    EXPECT_FLOAT_EQ(m.physicalWidth(), 10.0f);
    EXPECT_EQ(m.caption(), QStringLiteral("Scale:               in"));
    // The size itself is converted, not its three-decimal text.
    ScaleModel odd = withLine(0, 0, 6000, 0);
    odd.setPhysicalSize(121.822914, 81.215276);
    odd.toggleUnit();
    // Two toggles must return the exact float, which holds only if the stored size is converted
    // rather than its rounded text.
    odd.toggleUnit();
    EXPECT_FLOAT_EQ(odd.physicalWidth(), 121.822914f);

    // The menu right after a mouse-up (the box holds the measured length):
    // same numbers, new unit.
    ScaleModel menu = withLine(1000, 900, 2500, 900);
    menu.setPhysicalSize(10, 10 / 1.5);
    menu.measureScaleLine(kPicture);
    EXPECT_EQ(menu.text(), QStringLiteral("2.5"));
    // After the measurement the box holds 2.5. The menu switches the unit to millimetres but keeps
    // the number 10 for the width.
    menu.setUnitFromMenu(Unit::Millimetre, kPicture);
    EXPECT_EQ(menu.unit(), Unit::Millimetre);
    EXPECT_FLOAT_EQ(menu.physicalWidth(), 10.0f);
    // Right after a toggle the box holds "0": nothing is applied.
    menu.toggleUnit();
    EXPECT_FLOAT_EQ(menu.physicalWidth(), 10.0f / 25.4f);
    // The box holds 0 after the toggle, so the menu change applies nothing and the width stays 10
    // / 25.4.
    menu.setUnitFromMenu(Unit::Millimetre, kPicture);
    EXPECT_FLOAT_EQ(menu.physicalWidth(), 10.0f / 25.4f);
}

TEST(ScaleModel, NewPictureResetsToInchesAtScreenResolution)
{
    ScaleModel m;
    m.setUnit(Unit::Millimetre);
    // Each side is pixels times twips per pixel over 1440 twips per inch, so 2480 * 15 / 1440 =
    // 25.83. The chosen unit is kept.
    m.resetToInches(2480, 3508, 15, 15);
    EXPECT_FLOAT_EQ(m.physicalWidth(), 2480 * 15 / 1440.0f);
    EXPECT_FLOAT_EQ(m.physicalHeight(), 3508 * 15 / 1440.0f);
    EXPECT_EQ(m.unit(), Unit::Millimetre);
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
        m.setPhysicalSize(1, 0.7);
        // fullWidthScale stores the given width unchanged and shows it through lengthText.
        // Measuring the full-width line again must give the same text, even where pixels and width
        // do not divide evenly.
        ASSERT_TRUE(m.fullWidthScale(c.width, f)) << c.pixels;
        EXPECT_EQ(m.physicalWidth(), c.width) << c.pixels; // exactly the width given
        EXPECT_EQ(m.text(), QString::fromLatin1(c.shown));
        m.setText(QStringLiteral("0"));
        m.fullWidthMeasurement(f);
        EXPECT_EQ(m.text(), QString::fromLatin1(c.shown)) << c.pixels;
    }
}

TEST(ScaleModel, PixelAspectKeepsTheDisplayProportion)
{
    // Pixels shown twice as tall as wide: a 100 x 50 pixel picture is square.
    const ScaleModel::Frame f{100, 50, 2.0};
    ScaleModel m;
    m.setScaleLine({0, 0, 0, 25});
    m.setDirection(QLatin1Char('V'));
    m.setText(QStringLiteral("5"));
    // The display height is 50 * 2 = 100, against a width of 100. A vertical line of 25 pixels
    // read as 5 therefore gives a height of 10 and an equal width.
    ASSERT_TRUE(m.setScale(f));
    EXPECT_FLOAT_EQ(m.physicalHeight(), 10.0f);
    EXPECT_FLOAT_EQ(m.physicalWidth(), 10.0f);
    m.measureScaleLine(f);
    EXPECT_EQ(m.text(), QStringLiteral("5"));
}

TEST(ScaleModel, LengthTextShowsAtMostThreeDecimals)
{
    const struct {
        double length;
        const char* shown;
    } cases[] = {{121.822914123535, "121.823"}, {3.14159, "3.142"}, {0.0004, "0"}, {12.3456, "12.346"},
                 {254, "254"}, {1218.2291, "1218.229"}};
    // lengthText rounds to three decimals and drops trailing zeros; 0.0004 rounds to "0".
    for (const auto& c : cases)
        EXPECT_EQ(ScaleModel::lengthText(c.length), QString::fromLatin1(c.shown)) << c.length;
}
