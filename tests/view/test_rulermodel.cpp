#include "view/models/RulerModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
QVector<int> labels(const RulerModel::Ticks& t)
{
    QVector<int> v;
    for (const auto& m : t.majors)
        v << m.value;
    return v;
}
} // namespace

TEST(RulerModel, InchesAtSixHundredTwipsPerInch)
{
    // 10 inches over 6000 twips.
    const RulerModel::Ticks t = RulerModel::compute(6000, 10.0f);
    EXPECT_DOUBLE_EQ(t.twipsPerUnit, 600);
    EXPECT_EQ(labels(t), (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_EQ(t.majors.size(), 9);
    EXPECT_DOUBLE_EQ(t.majors[0].position, 601);
    EXPECT_EQ(t.majors[0].label, QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(t.majors[8].position, 5401);
    // Four minor positions per label (the fourth on the major tick), the
    // second of them the longer midpoint.
    ASSERT_EQ(t.minors.size(), 36);
    EXPECT_DOUBLE_EQ(t.minors[0].position, 150.25);
    EXPECT_FALSE(t.minors[0].midpoint);
    EXPECT_DOUBLE_EQ(t.minors[1].position, 300.5);
    EXPECT_TRUE(t.minors[1].midpoint);
    EXPECT_DOUBLE_EQ(t.minors[5].position, 901);
    EXPECT_TRUE(t.minors[5].midpoint);
}

TEST(RulerModel, LabelTablesByTwipsPerUnit)
{
    const struct {
        double k;
        QVector<int> first;
        double minorStepUnits; // after the first label
    } cases[] = {
        {600, {1, 2, 3, 4}, 0.25},
        {24, {25, 50, 75, 100}, 6.25},
        {200, {5, 10, 15, 20}, 1.25},
        {100, {5, 15, 25, 35}, 2.5},
        {50, {10, 25, 40, 55}, 3.75},
    };
    for (const auto& c : cases) {
        // A picture 200 units wide at K twips per unit.
        const RulerModel::Ticks t = RulerModel::compute(200 * c.k, 200.0f);
        ASSERT_GE(t.majors.size(), 4) << c.k;
        EXPECT_EQ(labels(t).mid(0, 4), c.first) << c.k;
        const double step = t.minors[5].position - t.minors[4].position;
        EXPECT_NEAR(step / c.k, c.minorStepUnits, 1e-9) << c.k;
        for (int i = 1; i < t.majors.size(); ++i)
            EXPECT_GT(t.majors[i].position - t.majors[i - 1].position, 500) << c.k;
    }
}

TEST(RulerModel, MillimetresAtTwentyFourTwips)
{
    // 250 mm over 6000 twips.
    const RulerModel::Ticks t = RulerModel::compute(6000, 250.0f);
    QVector<int> expected;
    for (int v = 25; v <= 225; v += 25)
        expected << v;
    EXPECT_EQ(labels(t), expected);
}

TEST(RulerModel, DegenerateSizesDrawNothingAndDoNotHang)
{
    const struct {
        double length;
        float physical;
    } cases[] = {
        {6000, 0.004f}, {6000, 0.0f}, {0, 10.0f}, {6000, -3.0f}, {6000, NAN}, {NAN, 3.0f},
    };
    for (const auto& c : cases) {
        const RulerModel::Ticks t = RulerModel::compute(c.length, c.physical);
        EXPECT_TRUE(t.majors.isEmpty()) << c.length << " " << c.physical;
        EXPECT_TRUE(t.minors.isEmpty());
    }
    // A huge size on a short ruler: K far below a twip, few labels, no hang.
    const RulerModel::Ticks huge = RulerModel::compute(6000, 5.0e7f);
    EXPECT_GT(huge.majors.size(), 0);
    EXPECT_LE(huge.majors.size(), 12);
    for (const auto& m : huge.majors)
        EXPECT_LE(m.position, 6000);
}

TEST(RulerModel, SizeIsRoundedToTwoDecimals)
{
    // 10.004 reads as 10: K = 600 exactly.
    EXPECT_DOUBLE_EQ(RulerModel::compute(6000, 10.004f).twipsPerUnit, 600);
}
