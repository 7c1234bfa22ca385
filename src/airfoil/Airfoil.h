#pragma once
#include <QColor>
#include <QString>
#include <QStringView>
#include <QVector>

// One point row of a coordinate table: the x and y texts exactly as shown.
struct AirfoilRow {
    QString x;
    QString y;
    bool operator==(const AirfoilRow& o) const { return x == o.x && y == o.y; }
};

// The point rows of one table, in order; the grid's header row is not here,
// so index 0 is the grid's row 1.
using AirfoilTable = QVector<AirfoilRow>;

// The airfoil the workshop works on. It is held as text only: whoever needs
// numbers parses the cells at that moment, so an edited cell is seen at once.
class Airfoil {
public:
    QString name;
    QString notes;  // lines separated by CR LF
    AirfoilTable upper;
    AirfoilTable lower;
    // Pen colours as 0x00BBGGRR values, as the settings store keeps them.
    quint32 upperColour = 0;
    quint32 lowerColour = 0;

    // Starts in the empty state.
    Airfoil();

    // One row of two empty cells: a table after Clear All.
    static AirfoilTable emptyTable();
    // No name, no notes, both tables in the empty state; colours are kept.
    void clear();
    // True when both tables hold just one row (the state after Clear All),
    // which the preview leaves alone.
    bool bothTablesCleared() const;

    // Reads a cell as a number: optional blanks, sign, digits with an
    // optional "." and an optional exponent, nothing else. "." is the
    // decimal separator whatever the locale.
    static bool readNumber(const QString& text, double* value);
    // Length of the number at the start of text (sign, digits with one ".",
    // exponent); 0 when text does not start with a number.
    static int numberPrefixLength(QStringView text);

    // Widths in twips of the X and Y columns of a table tableWidth twips
    // wide: narrower when the rows overflow tableHeight and a vertical scroll
    // bar takes room.
    struct ColumnWidths {
        int x;
        int y;
    };
    static ColumnWidths gridColumnWidths(double tableWidth, double tableHeight, double rowHeight, int rowCount);

    static QColor colourFromRef(quint32 ref);
    static quint32 refFromColour(const QColor& colour);
};
