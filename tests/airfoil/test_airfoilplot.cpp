// The outline as drawn: which points, in which colour, at equal scales; and
// the picture placed on a document, whose full width is the chord.
#include "airfoil/AirfoilPlacement.h"
#include "airfoil/AirfoilPlot.h"
#include "airfoil/AirfoilReader.h"
#include "airfoil/NacaGenerator.h"

#include <QLineF>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

AirfoilTable rows(std::initializer_list<std::pair<const char*, const char*>> cells)
{
    AirfoilTable t;
    for (const auto& c : cells)
        t.append(AirfoilRow{QString::fromLatin1(c.first), QString::fromLatin1(c.second)});
    return t;
}

Airfoil naca(const char* code)
{
    Airfoil a;
    EXPECT_TRUE(NacaGenerator::generateSection(QStringLiteral("NACA4"), QString::fromLatin1(code), a));
    return a;
}

// y of a surface at chord position x, by linear interpolation along its rows.
double surfaceAt(const AirfoilTable& t, double x)
{
    for (int i = 1; i < t.size(); ++i) {
        const double x0 = t[i - 1].x.toDouble(), x1 = t[i].x.toDouble();
        if ((x0 - x) * (x1 - x) <= 0 && x0 != x1) {
            const double y0 = t[i - 1].y.toDouble(), y1 = t[i].y.toDouble();
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
    }
    return NAN;
}

TEST(AirfoilPlot, SeligOutlineJoinsTheSurfacesInTheLowerColour)
{
    const Airfoil a = naca("2412");
    const AirfoilPlot::Outline o = AirfoilPlot::outline(a.upper, a.lower);
    ASSERT_EQ(o.upper.size(), 1);
    ASSERT_EQ(o.lower.size(), 1);
    EXPECT_EQ(o.upper[0].size(), 201);
    EXPECT_DOUBLE_EQ(o.upper[0].first().x(), 1.000084);
    // The lower line starts at the last upper point, so the joining segment
    // is drawn in the lower colour.
    EXPECT_EQ(o.lower[0].size(), 202);
    EXPECT_EQ(o.lower[0].first(), o.upper[0].last());
    EXPECT_DOUBLE_EQ(o.lower[0].last().y(), -0.001257);
}

TEST(AirfoilPlot, UnreadableCellsKeepThePreviousValue)
{
    const AirfoilTable upper =
        rows({{"", "0.3"}, {"1", "0"}, {"", "0.1"}, {"abc", "0.2"}, {"", ""}, {"0.5", ""}, {"x", "y"}});
    const AirfoilPlot::Outline o = AirfoilPlot::outline(upper, rows({{"", ""}}));
    ASSERT_EQ(o.upper.size(), 1);
    // The first row has no x yet; rows with neither value are no points.
    EXPECT_EQ(o.upper[0], QPolygonF({{1, 0}, {1, 0.1}, {1, 0.2}, {0.5, 0.2}}));
    // A cleared lower table adds nothing, not even the joining line.
    EXPECT_TRUE(o.lower.isEmpty());

    const AirfoilPlot::Outline none = AirfoilPlot::outline(rows({{"", ""}}), rows({{"", ""}}));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.bounds().isNull());
}

TEST(AirfoilPlot, LednicerTextDrawsBothSurfacesFromTheNose)
{
    const Airfoil a = AirfoilReader::loadPastedText(QStringLiteral("LED TEST\n3. 3.\n\n0 0\n0.5 0.06\n1 0.001\n\n"
                                                                   "0 0\n0.5 -0.04\n1 -0.001"));
    const AirfoilPlot::Outline o = AirfoilPlot::outline(a.upper, a.lower);
    ASSERT_EQ(o.upper.size(), 1);
    ASSERT_EQ(o.lower.size(), 1);
    EXPECT_EQ(o.upper[0], QPolygonF({{0, 0}, {0.5, 0.06}, {1, 0.001}}));
    EXPECT_EQ(o.lower[0], QPolygonF({{0, 0}, {0.5, -0.04}, {1, -0.001}}));
    // The point-count line is no point of the outline.
    EXPECT_EQ(o.bounds(), QRectF(QPointF(0, -0.04), QPointF(1, 0.06)));
}

TEST(AirfoilPlot, PreviewUsesEqualScalesAndFitsTheBox)
{
    const Airfoil a = naca("0012");
    const AirfoilPlot::Outline o = AirfoilPlot::outline(a.upper, a.lower);
    const struct {
        QSizeF box;
        bool chordAcross;  // the chord spans the width less the margins
    } cases[] = {{{189, 100}, true}, {{400, 30}, false}, {{100, 400}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box.width() << "x" << c.box.height());
        const QTransform t = AirfoilPlot::previewTransform(o, c.box, 2);
        const double alongX = QLineF(t.map(QPointF(0, 0)), t.map(QPointF(1, 0))).length();
        const double alongY = QLineF(t.map(QPointF(0, 0)), t.map(QPointF(0, 1))).length();
        EXPECT_NEAR(alongX, alongY, 1e-9);
        EXPECT_LT(t.map(QPointF(0, 0.1)).y(), t.map(QPointF(0, 0)).y());  // y upwards
        const QRectF drawn = t.mapRect(o.bounds());
        EXPECT_GE(drawn.left(), 2 - 1e-9);
        EXPECT_LE(drawn.right(), c.box.width() - 2 + 1e-9);
        EXPECT_GE(drawn.top(), 2 - 1e-9);
        EXPECT_LE(drawn.bottom(), c.box.height() - 2 + 1e-9);
        if (c.chordAcross)
            EXPECT_NEAR(drawn.width(), c.box.width() - 4, 1e-6);
        // Centred both ways.
        EXPECT_NEAR(drawn.center().x(), c.box.width() / 2, 1e-6);
        EXPECT_NEAR(drawn.center().y(), c.box.height() / 2, 1e-6);
    }
}

TEST(AirfoilPlacement, ResolutionIsThePrintersFromSixHundredDpiUpToTheCap)
{
    const struct {
        float chord;
        Unit unit;
        double printerDpi;
        int width;
    } cases[] = {
        {300, Unit::Millimetre, 300, 7087},    // 600 dpi at least
        {300, Unit::Millimetre, 1200, 14173},  // the printer's own
        {10, Unit::Inch, 0, 6000},
        {2000, Unit::Millimetre, 1200, 20000},  // capped: about 254 dpi
        {0, Unit::Inch, 600, 0},
        {-5, Unit::Inch, 600, 0},
        {NAN, Unit::Inch, 600, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AirfoilPlacement::pictureWidth(c.chord, c.unit, c.printerDpi), c.width) << c.chord;

    // Black pens give a grey picture, coloured ones a colour picture.
    Airfoil black = naca("0012");
    EXPECT_EQ(AirfoilPlacement::place(black, 1, Unit::Inch, 600).picture.format(), QImage::Format_Grayscale8);
    black.lowerColour = 0x0000FF;
    EXPECT_EQ(AirfoilPlacement::place(black, 1, Unit::Inch, 600).picture.format(), QImage::Format_RGB32);

    EXPECT_TRUE(AirfoilPlacement::place(naca("2412"), 0, Unit::Inch, 600).isNull());
    EXPECT_TRUE(AirfoilPlacement::place(Airfoil(), 10, Unit::Inch, 600).isNull());
}

// The placed picture: its physical width is the chord, the ink runs from
// the left edge to the right edge, the lines are a quarter millimetre wide,
// in their colours, and the thickness at 30 % chord is the table's.
TEST(AirfoilPlacement, PictureWidthIsTheChord)
{
    Airfoil a = naca("2412");
    a.upperColour = 0x0000FF;  // red, as the settings keep colours (BGR)
    a.lowerColour = 0xFF0000;  // blue
    const AirfoilPicture p = AirfoilPlacement::place(a, 300, Unit::Millimetre, 300);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(p.width, 300.0f);
    EXPECT_EQ(p.unit, Unit::Millimetre);
    EXPECT_EQ(p.name, QStringLiteral("NACA 2412"));
    EXPECT_NEAR(p.dpi, 600, 0.1);
    const QImage& img = p.picture;
    EXPECT_EQ(img.width(), 7087);
    EXPECT_NEAR(p.height, 300.0 * img.height() / img.width(), 1e-3);

    const double pxPerMm = p.dpi / 25.4;
    // Leftmost and rightmost ink.
    int left = img.width(), right = -1;
    // Ink whatever the colour: how far the palest channel is from white.
    auto inkAt = [&img](int x, int y) {
        const QRgb c = img.pixel(x, y);
        return 1.0 - std::min({qRed(c), qGreen(c), qBlue(c)}) / 255.0;
    };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (inkAt(x, y) > 0.5) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_LE(left, 1);
    EXPECT_GE(right, img.width() - 2);

    // Down the column at 30 % chord: two lines.
    const int column = int(std::lround(0.3 * img.width()));
    struct Run {
        double centre;
        double ink;
        QRgb colour;
    };
    std::vector<Run> runs;
    double sum = 0, weighted = 0;
    int darkest = 0;
    QRgb colour = 0;
    for (int y = 0; y <= img.height(); ++y) {
        const double ink = y < img.height() ? inkAt(column, y) : 0;
        if (ink > 0.02) {
            sum += ink;
            weighted += ink * (y + 0.5);
            if (ink * 255 > darkest) {
                darkest = int(ink * 255);
                colour = img.pixel(column, y);
            }
        } else if (sum > 0) {
            runs.push_back({weighted / sum, sum, colour});
            sum = weighted = 0;
            darkest = 0;
        }
    }
    ASSERT_EQ(runs.size(), 2u);
    const double lineWidthPx = 0.25 * pxPerMm;
    for (const Run& r : runs)
        EXPECT_NEAR(r.ink, lineWidthPx, 0.15 * lineWidthPx);
    EXPECT_GT(qRed(runs[0].colour), 200);
    EXPECT_LT(qBlue(runs[0].colour), 60);
    EXPECT_GT(qBlue(runs[1].colour), 200);
    EXPECT_LT(qRed(runs[1].colour), 60);

    const double tableThickness = (surfaceAt(a.upper, 0.3) - surfaceAt(a.lower, 0.3)) * 300;
    EXPECT_NEAR((runs[1].centre - runs[0].centre) / pxPerMm, tableThickness, 0.02);
}
}
