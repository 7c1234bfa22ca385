#pragma once
#include "core/Units.h"

#include <QChar>
#include <QString>

// The physical size of the working picture, its unit, the scale box text and
// the scale line. The line lies on the picture, in picture pixels with
// sub-pixel precision, so it means the same stretch of the picture at any
// zoom and scroll position. Physical sizes are single precision in the unit.
class ScaleModel {
public:
    struct Line {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    // The picture the line lies on: its size in pixels, and how tall one
    // pixel shows on screen relative to its width (the display's proportion).
    struct Frame {
        double width = 0, height = 0;
        double pixelAspect = 1;
    };

    static constexpr int MaxTypedLength = 6;

    Unit unit() const { return m_unit; }
    void setUnit(Unit unit) { m_unit = unit; }
    bool isMm() const { return m_unit == Unit::Millimetre; }
    // "Scale:" followed by 15 blanks and the unit.
    QString caption() const;
    static QString captionFor(Unit unit);

    // Measuring direction 'H' or 'V'.
    QChar direction() const { return m_direction; }
    void setDirection(QChar d) { m_direction = d; }

    Line scaleLine() const { return m_line; }
    void setScaleLine(const Line& l) { m_line = l; }

    float physicalWidth() const { return m_width; }
    float physicalHeight() const { return m_height; }
    // Sets the size as a picture would take it: a size of 0, negative or
    // not finite is refused and the old one stays. Returns true when taken.
    bool setPhysicalSize(double width, double height);
    // A new picture: its size in inches at the screen resolution.
    void resetToInches(int pixelWidth, int pixelHeight, double twipsPerPixelX, double twipsPerPixelY);

    // The scale box. Assigning runs its change reaction: text whose number
    // is 0 or less becomes the negated number ("" -> "0", "-3.5" -> "3.5").
    QString text() const { return m_text; }
    void setText(const QString& text);
    // A length as the box shows it: three decimals at most (halves to
    // even), single precision.
    static QString lengthText(double length);
    // Key filter: digits, the full stop and Backspace pass; the rest drop.
    static bool keyPasses(QChar c);
    // Whether a typed character still fits (text the program sets may be
    // longer than the user may type).
    static bool typedFits(int currentLength, int selectedLength);

    // Applies the scale box to the line: the physical size that makes the
    // line as long as the box says. horizontal forces the width direction
    // (the full-width convention). Returns true when the size was taken.
    bool setScale(const Frame& f, bool horizontal = false);
    // Writes the line's length (3 decimals) into the scale box.
    void measureScaleLine(const Frame& f, bool horizontal = false);

    // Lays the line over the picture's whole width.
    void layFullWidth(const Frame& f);
    // Gives the picture the physical width w (in the unit) exactly; the box
    // shows it as a measured length.
    bool fullWidthScale(double w, const Frame& f);
    // Scale box = the physical width.
    void fullWidthMeasurement(const Frame& f);

    // Click on the scale label or the unit box: the size is converted to the
    // other unit, the box ends at "0".
    void toggleUnit();
    // The unit menu items: the new unit, and the box applied to the line
    // as it stands (not converted). Returns true when the size was taken.
    bool setUnitFromMenu(Unit unit, const Frame& f);

private:
    bool applyLength(double length, const Frame& f, bool horizontal);

    Unit m_unit = Unit::Inch;
    QChar m_direction = QLatin1Char('H');
    Line m_line;
    QString m_text = QStringLiteral("0");
    float m_width = 0;
    float m_height = 0;
};
