// The coordinate tables as the grid edits them: what a typed value becomes,
// what may be typed, where the arrow keys go and the row commands.
#include "airfoil/CoordinateTableModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

AirfoilTable rows(std::initializer_list<std::pair<const char*, const char*>> cells)
{
    AirfoilTable t;
    for (const auto& c : cells)
        t.append(AirfoilRow{QString::fromLatin1(c.first), QString::fromLatin1(c.second)});
    return t;
}

std::vector<std::string> xs(const CoordinateTableModel& m)
{
    std::vector<std::string> out;
    for (const AirfoilRow& r : m.table())
        out.push_back(r.x.toStdString());
    return out;
}

TEST(CoordinateTable, TypedValuesAreStoredWithFiveDecimals)
{
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"5", "5.00000"},         {"0.01234", "0.01234"}, {".5", "0.50000"},      {"-0.0123", "-0.01230"},
        {"-.5", "-0.50000"},      {"1.", "1.00000"},      {"-0.000001", "0.00000"}, // no "-0.00000"
        {"0.1234567", "0.12346"}, {"", ""},               {"-", "-"},              // not numbers: as typed
        {"1/2", "1/2"},           {"abc", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoordinateTableModel::storeText(QString::fromLatin1(c.typed)).toStdString(), c.stored) << c.typed;
}

TEST(CoordinateTable, SetDataStoresFormattedAndLeavesUntouchedCellsAlone)
{
    CoordinateTableModel m;
    m.setTable(rows({{"1.000000", "0.001260"}, {"0.5", "0.05"}}));
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);

    // Confirming a cell's own text (a double click and Enter) keeps all of
    // its six decimals.
    EXPECT_TRUE(m.setData(m.index(0, 1), QStringLiteral("0.001260")));
    EXPECT_EQ(m.table().at(0).y, QStringLiteral("0.001260"));
    EXPECT_EQ(changed.count(), 0);

    EXPECT_TRUE(m.setData(m.index(1, 1), QStringLiteral("-0.0123")));
    EXPECT_EQ(m.table().at(1).y, QStringLiteral("-0.01230"));
    EXPECT_EQ(m.data(m.index(1, 1)).toString(), QStringLiteral("-0.01230"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), m.index(1, 1));

    EXPECT_FALSE(m.setData(m.index(5, 0), QStringLiteral("1")));  // no such row
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("X"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Y"));
}

TEST(CoordinateTable, KeyFilterTakesDigitsPointAndALeadingMinus)
{
    const struct {
        const char* text;
        bool allowed;
    } cases[] = {
        {"", true},     {"0.01234", true}, {"-0.5", true}, {"-", true},    {"1/2", true},
        {"0.-5", false}, {"--1", false},   {"a", false},   {"1e5", false}, {" 1", false}, {"+1", false},
    };
    CoordinateValidator v;
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int pos = int(text.size());
        EXPECT_EQ(v.validate(text, pos) == QValidator::Acceptable, c.allowed) << c.text;
    }
}

TEST(CoordinateTable, ArrowKeysRunDownAColumnAndOnToTheOther)
{
    using Step = CoordinateTableModel::Step;
    using Cell = CoordinateTableModel::Cell;
    const struct {
        Cell from;
        Step step;
        Cell to;
    } cases[] = {
        {{0, 0}, Step::Down, {1, 0}}, {{2, 0}, Step::Down, {0, 1}},  // last X row: top of Y
        {{2, 1}, Step::Down, {0, 0}},                                 // last Y row: top of X
        {{1, 1}, Step::Up, {0, 1}},   {{0, 0}, Step::Up, {2, 1}},    // first X row: bottom of Y
        {{0, 1}, Step::Up, {2, 0}},
    };
    for (const auto& c : cases) {
        const Cell got = CoordinateTableModel::stepFrom(c.from, c.step, 3);
        EXPECT_TRUE(got == c.to) << c.from.row << "," << c.from.column << " -> " << got.row << "," << got.column;
    }
}

TEST(CoordinateTable, RowCommands)
{
    CoordinateTableModel m;
    m.setTable(rows({{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);

    EXPECT_TRUE(m.insertRowBefore(1));
    EXPECT_EQ(xs(m), (std::vector<std::string>{"a", "", "b", "c"}));
    EXPECT_EQ(inserted.count(), 1);
    m.addRow();
    EXPECT_EQ(xs(m), (std::vector<std::string>{"a", "", "b", "c", ""}));
    EXPECT_TRUE(m.deleteRow(0));
    EXPECT_EQ(xs(m), (std::vector<std::string>{"", "b", "c", ""}));

    // No current row: nothing happens.
    EXPECT_FALSE(m.insertRowBefore(-1));
    EXPECT_FALSE(m.deleteRow(4));
    EXPECT_EQ(m.rowCount(), 4);

    m.clearAll();
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_TRUE(m.table().at(0) == AirfoilRow{});
    // The grid keeps its one row.
    EXPECT_FALSE(m.deleteRow(0));
    EXPECT_EQ(m.rowCount(), 1);

    // A table without rows shows one empty row.
    m.setTable({});
    EXPECT_EQ(m.rowCount(), 1);
}
}
