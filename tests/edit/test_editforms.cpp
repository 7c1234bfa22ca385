/*
 * Tests the form models behind the rotate, tone, image size and rescale dialogs: how each reads
 * typed text, clamps or refuses values out of range, filters keystrokes, converts between pixels
 * and percent, and writes its choices to Settings so that a fresh form's load() reads them back.
 * Every test starts from an empty settings file, so the defaults it expects are the forms' own.
 * Table rows run under SCOPED_TRACE, so a failing row names its input.
 */
#include "core/Settings.h"
#include "edit/ImageSizeForm.h"
#include "edit/RescaleForm.h"
#include "edit/RotateForm.h"
#include "edit/ToneForm.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
class EditForms : public testing::Test {
protected:
    void SetUp() override
    {
        // The file is removed before the reload, so the forms see defaults rather than what an
        // earlier test stored.
        QFile::remove(Settings::filePath()); // a private home per test run
        Settings::reload();
    }
};
using Direction = RotateForm::Direction;
using SizeUnit = ImageSizeForm::SizeUnit;
}

TEST_F(EditForms, RotateAngleAndDirection)
{
    // One row is typed angle text, a direction, and the counter-clockwise angle expected. For
    // example, "45" clockwise gives 360 - 45 = 315, while "0" clockwise gives 0, not 360.
    struct Case {
        const char* text;
        Direction d;
        double ccw;
    } table[] = {
        {"45", Direction::Clockwise, 315},       // clockwise turns are taken counter-clockwise
        {"45", Direction::CounterClockwise, 45},
        {"90", Direction::Clockwise, 270},
        {"0", Direction::CounterClockwise, 0},
        {"0", Direction::Clockwise, 0},          // a full turn is no turn
        {"", Direction::Clockwise, 0},
        {"..5", Direction::CounterClockwise, 0.5},
        {"1.5", Direction::Clockwise, 358.5},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.text);
        RotateForm f;
        f.setAngleText(c.text);
        f.setDirection(c.d);
        // EXPECT_DOUBLE_EQ allows a few units of rounding, so 360 - 1.5 must come out as 358.5.
        EXPECT_DOUBLE_EQ(f.angleCcw(), c.ccw);
    }
}

TEST_F(EditForms, RotateRangeKeysAndSettings)
{
    RotateForm f;
    f.load();
    EXPECT_EQ(f.angleText(), QString("90")); // the defaults
    EXPECT_EQ(f.direction(), Direction::Clockwise);

    // 360 lies outside 0 to 359.99, so accept() fails, fills the warning and clamps the text to
    // the upper bound.
    f.setAngleText("360");
    QString warning;
    EXPECT_FALSE(f.accept(&warning));
    EXPECT_EQ(warning, QString("The rotation angle must be between 0 and 359.99."));
    EXPECT_EQ(f.angleText(), QString("359.99"));
    // A refused value is not written to the settings.
    EXPECT_TRUE(Settings::read("Settings", "RotateAngle").isEmpty()); // nothing stored yet

    f.setAngleText("12.5");
    f.setDirection(Direction::CounterClockwise);
    // An accepted angle and direction are stored, which is why the fresh form below loads 12.5
    // counter-clockwise.
    EXPECT_TRUE(f.accept(&warning));
    RotateForm again;
    again.load();
    EXPECT_EQ(again.angleText(), QString("12.5"));
    EXPECT_EQ(again.direction(), Direction::CounterClockwise);
    // Empty text is accepted as no turn, and the text is normalised to "0".
    f.setAngleText("");
    EXPECT_TRUE(f.accept(&warning));
    EXPECT_EQ(f.angleText(), QString("0"));

    // The arguments are the current text, the cursor position and the key. Digits pass, and so
    // does one full stop.
    EXPECT_TRUE(RotateForm::keyPasses("12", 2, '3'));
    EXPECT_TRUE(RotateForm::keyPasses("12", 2, '.'));
    EXPECT_FALSE(RotateForm::keyPasses("1.2", 3, '.')); // one full stop
    // A stop typed at position 0 passes even though the text already has one.
    EXPECT_TRUE(RotateForm::keyPasses("1.2", 0, '.'));  // unless at the start
    // Neither a sign nor an exponent can be typed, so the angle stays a plain non-negative
    // decimal.
    EXPECT_FALSE(RotateForm::keyPasses("12", 2, '-'));
    EXPECT_FALSE(RotateForm::keyPasses("12", 2, 'e'));
}

TEST_F(EditForms, ToneValuesAndGamma)
{
    struct Case {
        int box;
        double gamma;
    } gammas[] = {{-50, 0.5}, {-1, 0.99}, {5, 1.5}, {9, 1.9}, {10, 2.5}, {40, 10}, {100, 25}, {0, 1}};
    for (const Case& c : gammas)
        EXPECT_DOUBLE_EQ(ToneForm::gammaFor(c.box), c.gamma) << c.box;
    // The far end darkens strongly but stays a gamma.
    EXPECT_GT(ToneForm::gammaFor(-100), 0.0);
    // At -100 the gamma stays above zero, so the adjustment never becomes degenerate.
    EXPECT_LT(ToneForm::gammaFor(-100), 0.05);

    EXPECT_TRUE(ToneForm::keyPasses("", '-'));
    // A second minus is refused. A lone "-" can still be followed by digits.
    EXPECT_FALSE(ToneForm::keyPasses("-", '-')); // minus, minus, 5 gives -5
    EXPECT_TRUE(ToneForm::keyPasses("-", '5'));
    // The tone values are whole numbers, so no stop is allowed.
    EXPECT_FALSE(ToneForm::keyPasses("", '.'));
    EXPECT_EQ(ToneForm::valueOf("-5"), -5);
    // A lone "-" reads as 0, and 250 is clamped to the maximum of 100.
    EXPECT_EQ(ToneForm::valueOf("-"), 0);
    EXPECT_EQ(ToneForm::valueOf("250"), 100);
    // The maximum length counts the digits plus the sign: 100 needs 3 characters and -100 needs 4.
    EXPECT_EQ(ToneForm::maxLength(100), 3);
    EXPECT_EQ(ToneForm::maxLength(-100), 4);

    ToneForm f;
    EXPECT_TRUE(f.isIdentity());
    f.brightness = 20;
    EXPECT_EQ(f.adjustment().brightness, 20);
    // Untouched boxes give a neutral adjustment: contrast 0, and gamma 1 from box value 0.
    EXPECT_EQ(f.adjustment().contrast, 0);
    EXPECT_EQ(f.adjustment().gamma, 1);
    f.gamma = -50;
    // store() writes the brightness and gamma boxes, and the fresh form's load() returns them
    // unchanged.
    f.store();
    ToneForm again;
    again.load();
    EXPECT_EQ(again.brightness, 20);
    EXPECT_EQ(again.gamma, -50);
}

TEST_F(EditForms, ImageSizeKeepsProportionWhileLocked)
{
    ImageSizeForm f(QSize(2000, 1000));
    f.load();
    EXPECT_TRUE(f.isLocked());
    EXPECT_EQ(f.widthText(), QString("2000"));
    EXPECT_EQ(f.filter(), ResampleFilter::Box);
    f.setWidthText("1000");
    // While locked, the other side keeps the picture's 2:1 proportion: 1000 of 2000 pixels gives
    // 500 of 1000.
    EXPECT_EQ(f.heightText(), QString("500"));
    f.setHeightUnit(SizeUnit::Percent);
    // Switching the unit converts the existing text: 500 of 1000 pixels becomes 50.
    EXPECT_EQ(f.heightText(), QString("50"));
    f.setWidthText("1500"); // pixels to percent
    // 1500 of 2000 pixels is 75 %, so the percent height reads 75.
    EXPECT_EQ(f.heightText(), QString("75"));
    f.setWidthUnit(SizeUnit::Percent);
    EXPECT_EQ(f.widthText(), QString("75"));
    f.setHeightText("50"); // percent to percent: the same text
    EXPECT_EQ(f.widthText(), QString("50"));
    // 50 % of 2000 x 1000 gives 1000 x 500.
    EXPECT_EQ(f.result(), QSize(1000, 500));
    f.setWidthUnit(SizeUnit::Pixels);
    // 33 % of the 1000-pixel height is 330. Kept in proportion at 2:1, the width is 660.
    f.setHeightText("33"); // percent to pixels: 1000 * 0.33 * 2
    EXPECT_EQ(f.widthText(), QString("660"));
    f.setWidthText("667");
    // 667 / 2000 = 33.35 %. Percent text keeps two decimals.
    EXPECT_EQ(f.heightText(), QString("33.35"));
}

TEST_F(EditForms, ImageSizeUnlockedAndRemembered)
{
    ImageSizeForm f(QSize(2000, 1000));
    f.load();
    f.setLocked(false);
    f.setWidthText("300");
    // Unlocked, the height keeps its own text.
    EXPECT_EQ(f.heightText(), QString("1000"));
    EXPECT_EQ(f.result(), QSize(300, 1000));
    // Locking again brings the height into proportion.
    f.setLocked(true);
    // Locking again recomputes the height from the width: 300 / 2000 x 1000 = 150.
    EXPECT_EQ(f.heightText(), QString("150"));
    f.setWidthText("0");
    // Zero or empty text gives an empty size rather than a picture with no width.
    EXPECT_TRUE(f.result().isEmpty());
    f.setWidthText("");
    EXPECT_TRUE(f.result().isEmpty());

    f.setWidthUnit(SizeUnit::Percent);
    f.setFilterIndex(5);
    // Index 17 is out of range, so index 5 stays chosen.
    f.setFilterIndex(17); // not a filter: ignored
    f.store();
    // The filter is stored as its index in text form.
    EXPECT_EQ(Settings::read("Settings", "ResizeFilter"), QString("5"));
    ImageSizeForm next(QSize(640, 480));
    next.load();
    EXPECT_EQ(next.filter(), ResampleFilter::Lanczos3);
    EXPECT_EQ(next.widthUnit(), SizeUnit::Percent);
    // Only the units carry over to another picture, not the texts. The percent width starts at 100
    // and the pixel height at the new picture's 480.
    EXPECT_EQ(next.widthText(), QString("100"));
    EXPECT_EQ(next.heightText(), QString("480"));
    EXPECT_EQ(next.result(), QSize(640, 480));
}

TEST_F(EditForms, Rescale)
{
    RescaleForm f;
    f.load();
    EXPECT_EQ(f.percent(), 100);
    // Slider position 0 maps to 1 %, so a rescale never reaches zero.
    EXPECT_EQ(RescaleForm::fromSlider(0), 1);
    EXPECT_EQ(RescaleForm::fromSlider(57), 57);
    f.setPercentText("150");
    EXPECT_DOUBLE_EQ(f.factor(), 1.5);
    // The physical size is multiplied as it is: 10.004 x 1.5 = 15.006, with no rounding.
    EXPECT_EQ(f.newSize(QSizeF(10.004, 5)), QSizeF(15.006, 7.5));
    const QRectF r = f.previewRect(QRectF(0, 0, 400, 300), QSizeF(100, 80));
    // The 100 x 80 rectangle scaled by 1.5 is 150 x 120. Centred in 400 x 300, it starts at (400 -
    // 150) / 2 = 125 and (300 - 120) / 2 = 90.
    EXPECT_EQ(r, QRectF(125, 90, 150, 120));
    f.setPercentText("450");
    // 450 % lies beyond the slider's range, so only the text box holds it.
    EXPECT_FALSE(f.sliderFollows()); // beyond the slider, the box alone
    f.setPercentText("abc");
    EXPECT_FALSE(f.isValid());
    f.setPercentText("80");
    // After the invalid text, a valid 80 is what gets stored and loaded again.
    f.store();
    RescaleForm again;
    again.load();
    EXPECT_EQ(again.percent(), 80);
}
