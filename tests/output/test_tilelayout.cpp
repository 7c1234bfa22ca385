#include "output/TileLayout.h"

#include <QPageLayout>
#include <QPageSize>
#include <gtest/gtest.h>

// Page grid: columns, rows and count from the physical size and the
// printable area, with the round-up on the single-precision quotient.
TEST(TileLayout, PageGridTable)
{
    struct Case {
        float w, h, pw, ph;
        int columns, rows, pages;
    } cases[] = {
        {400.0f, 600.0f, 200.0f, 200.0f, 2, 3, 6},       // exactly 2 x PW, 3 x PH
        {400.01f, 600.0f, 200.0f, 200.0f, 3, 3, 9},      // a fraction more: 3 columns
        {100.0f, 50.0f, 200.0f, 200.0f, 1, 1, 1},        // smaller than one page
        {0.0f, 50.0f, 200.0f, 200.0f, 0, 1, 0},          // zero width: no pages
        {100.0f, 0.0f, 200.0f, 200.0f, 1, 0, 0},         // zero height: no pages
        {202.94f * 5, 289.94f * 2, 202.94f, 289.94f, 5, 2, 10},
        {1000.0f, 700.0f, 202.94f, 289.94f, 5, 3, 15},
        {10.0f, 10.0f, 0.0f, 0.0f, 0, 0, 0},             // a printer without printable area
    };
    for (const Case& c : cases) {
        const TileLayout l(c.w, c.h, Unit::Millimetre, c.pw, c.ph);
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " on " << c.pw << " x " << c.ph);
        EXPECT_EQ(l.pageCount(), c.pages);
        if (c.pages > 0) {
            EXPECT_EQ(l.columns(), c.columns);
            EXPECT_EQ(l.rows(), c.rows);
        }
    }
}

TEST(TileLayout, RoundUpIsOnSinglePrecision)
{
    EXPECT_EQ(TileLayout::roundUp(2.0f), 2);
    EXPECT_EQ(TileLayout::roundUp(2.0001f), 3);
    EXPECT_EQ(TileLayout::roundUp(0.3f), 1);
    EXPECT_EQ(TileLayout::roundUp(0.0f), 0);
    // 0.6f / 0.2f is 3.0000000745 in double precision but exactly 3 in
    // single precision: the grid has 3 columns, not 4.
    const TileLayout l(0.6f, 0.2f, Unit::Inch, 0.2f, 0.2f);
    EXPECT_EQ(l.columns(), 3);
    EXPECT_EQ(l.rows(), 1);
}

// Numbering row by row, and the region each page shows.
TEST(TileLayout, NumberingAndRegions)
{
    const TileLayout l(550.0f, 350.0f, Unit::Millimetre, 200.0f, 250.0f);  // 3 columns, 2 rows
    ASSERT_EQ(l.columns(), 3);
    ASSERT_EQ(l.rows(), 2);
    struct Case {
        int page, row, column;
        double x, y;
    } cases[] = {
        {1, 0, 0, 0, 0}, {3, 0, 2, 400, 0}, {4, 1, 0, 0, 250}, {6, 1, 2, 400, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(l.rowOf(c.page), c.row);
        EXPECT_EQ(l.columnOf(c.page), c.column);
        EXPECT_EQ(l.pageNumber(c.row, c.column), c.page);
        EXPECT_EQ(l.pageRegion(c.page), QRectF(c.x, c.y, 200, 250));
    }
}

TEST(TileLayout, SelectionRule)
{
    struct Case {
        int first, last;
        QVector<int> selected;  // out of 8 pages
    } cases[] = {
        {0, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {5, 12, {5, 6, 7, 8}},
        {7, 7, {7}},
        {6, 3, {}},
        {0, 3, {1, 2, 3, 4, 5, 6, 7, 8}},  // first 0 means all, whatever the last
    };
    for (const Case& c : cases) {
        QVector<int> got;
        for (int i = 1; i <= 8; ++i)
            if (TileLayout::isSelected(i, c.first, c.last))
                got.append(i);
        EXPECT_EQ(got, c.selected) << c.first << "-" << c.last;
    }
}

TEST(TileLayout, TileFileNames)
{
    struct Case {
        const char* name;
        int page;
        const char* expected;
    } cases[] = {
        {"/plans/wing.bmp", 1, "/plans/wing01.bmp"},  {"/plans/wing.bmp", 12, "/plans/wing12.bmp"},
        {"/plans/wing.bmp", 100, "/plans/wing100.bmp"}, {"/plans/wing.png", 7, "/plans/wing07.png"},
        {"/plans/wing.tif", 6, "/plans/wing06.tif"},  {"/plans/wing.tiff", 2, "/plans/wing.02tiff"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileLayout::tileFileName(QString::fromUtf8(c.name), c.page), QString::fromUtf8(c.expected));
}

// The part of the picture each page gets: whole pixels around the page's
// region, landing where the region's own coordinates put them; pages next
// to each other continue the picture without gap or overlap.
TEST(TileLayout, PiecesAbutWithoutDrift)
{
    // 37 columns of an awkward width, 1 px = 0.1 mm.
    const float pw = 202.94f;
    const float w = pw * 36.5f;
    const QSize px(int(w * 10), 100);
    const TileLayout l(w, 10.0f, Unit::Millimetre, pw, 289.94f);
    ASSERT_EQ(l.columns(), 37);
    const double mmPerPx = double(w) / px.width();
    for (int page = 1; page <= l.pageCount(); ++page) {
        const TileLayout::Piece p = l.pagePiece(page, px);
        ASSERT_FALSE(p.source.isEmpty()) << page;
        const double regionLeft = (page - 1) * double(pw);
        // The source rectangle covers the region, with at most one pixel more on each side.
        EXPECT_LE(p.source.left() * mmPerPx, regionLeft + 1e-6);
        EXPECT_GT((p.source.left() + 1) * mmPerPx, regionLeft - 1e-6);
        const double regionRight = std::min(regionLeft + pw, double(w));
        EXPECT_GE((p.source.right() + 1) * mmPerPx, regionRight - 1e-4);
        EXPECT_LT(p.source.right() * mmPerPx, regionRight + 1e-4);
        // A pixel lands at its position in the picture minus the page's origin.
        EXPECT_NEAR(p.target.left(), p.source.left() * mmPerPx - regionLeft, 1e-4) << page;
        EXPECT_NEAR(p.target.width(), p.source.width() * mmPerPx, 1e-4) << page;
    }
    EXPECT_TRUE(l.pagePiece(0, px).source.isEmpty());
    EXPECT_TRUE(l.pagePiece(l.pageCount() + 1, px).source.isEmpty());
}

// Crop marks: sizes set in twips, given in the unit.
TEST(TileLayout, CropMarkGeometry)
{
    // 200 x 100 mm printable: 11338.58 x 5669.29 twips.
    const TileLayout l(500.0f, 500.0f, Unit::Millimetre, 200.0f, 100.0f);
    const double tpu = 1440 / 25.4;
    const double wt = 200.0 * tpu, ht = 100.0 * tpu;
    const QVector<QLineF> expected = {
        {0, 0, 360, 0},           {0, 0, 0, 360},
        {wt - 360, 0, wt, 0},     {wt - 5, 0, wt - 5, 360},
        {0, ht - 5, 360, ht - 5}, {0, ht - 5, 0, ht - 360},
        {wt - 5, ht - 5, wt - 360, ht - 5}, {wt - 5, ht - 5, wt - 5, ht - 360},
    };
    const QVector<QLineF> lines = l.cropMarkLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].x1() * tpu, expected[i].x1(), 0.01) << i;
        EXPECT_NEAR(lines[i].y1() * tpu, expected[i].y1(), 0.01) << i;
        EXPECT_NEAR(lines[i].x2() * tpu, expected[i].x2(), 0.01) << i;
        EXPECT_NEAR(lines[i].y2() * tpu, expected[i].y2(), 0.01) << i;
    }
    // Each quarter circle lies inside the printable area: its middle point
    // is inside, 270 twips from its corner.
    for (const TileLayout::Arc& a : l.cropMarkArcs()) {
        EXPECT_NEAR(a.radius * tpu, 270, 1e-9);
        EXPECT_EQ(a.spanDegrees, 90);
        const double mid = (a.startDegrees + 45) * M_PI / 180;
        const QPointF m(a.centre.x() + a.radius * std::cos(mid), a.centre.y() - a.radius * std::sin(mid));
        EXPECT_GT(m.x(), 0);
        EXPECT_LT(m.x(), 200);
        EXPECT_GT(m.y(), 0);
        EXPECT_LT(m.y(), 100);
    }
    EXPECT_EQ(l.pageNumberAnchor(), QPointF(100, 0));
}

// Inches: the unit scale is 1440 twips per unit and the margins and paper
// come from the page layout.
TEST(TileLayout, FromPageLayoutInInchesAndMillimetres)
{
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.25, 0.5, 0.25, 0.5),
                             QPageLayout::Inch);
    const TileLayout in = TileLayout::fromPageLayout(16.0f, 20.0f, Unit::Inch, letter, 600);
    EXPECT_FLOAT_EQ(in.printableWidth(), 8.0f);
    EXPECT_FLOAT_EQ(in.printableHeight(), 10.0f);
    EXPECT_EQ(in.columns(), 2);
    EXPECT_EQ(in.rows(), 2);
    EXPECT_NEAR(in.marginXTwips(), 360, 1e-6);
    EXPECT_NEAR(in.marginYTwips(), 720, 1e-6);
    EXPECT_NEAR(in.paperWidthTwips(), 8.5 * 1440, 1e-6);
    EXPECT_DOUBLE_EQ(in.twipsPerUnit(), 1440);
    const TileLayout mm = TileLayout::fromPageLayout(406.4f, 508.0f, Unit::Millimetre, letter, 600);
    EXPECT_NEAR(mm.printableWidth(), 203.2f, 1e-4);
    EXPECT_EQ(mm.columns(), 2);
    EXPECT_NEAR(mm.twipsPerUnit(), 1440 / 25.4, 1e-9);
}
