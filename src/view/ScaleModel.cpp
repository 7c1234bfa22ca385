/*
 * Relates a scale line drawn over the displayed picture to the picture's physical width and
 * height, in inches or millimetres. SetScale turns the typed length of the line into a physical
 * size, and MeasureScaleLine turns the current size back into the line's length as text. The
 * full-width helpers lay the line across the whole display before doing either. ToggleUnit
 * converts through a full-width measurement and leaves the text at 0.
 */
#include "ScaleModel.h"

#include "ViewMath.h"
#include "app/Units.h"

#include <cmath>

bool ScaleModel::IsMm() const
{
    return Units::IsMm(unit_);
}

QString ScaleModel::CaptionFor(const QString& unit)
{
    return QStringLiteral("Scale:               ") + unit;
}

QString ScaleModel::Caption() const
{
    return CaptionFor(Units::IsMm(unit_) ? QStringLiteral("mm") : QStringLiteral("in"));
}

bool ScaleModel::SetPhysicalSize(double width, double height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The negated comparisons also reject NaN, and doubles too large for float become infinite and
    // are rejected. A rejected size leaves the old one in place.
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0))
        return false;
    width_ = w;
    height_ = h;
    return true;
}

void ScaleModel::ResetToInches(int pixelWidth, int pixelHeight, double tppX, double tppY)
{
    // Pixels times twips per pixel, divided by twips per inch. For example, 960 pixels at 15 twips
    // per pixel are 14400 twips, which is ten inches.
    SetPhysicalSize(pixelWidth * tppX / Units::TwipsPerInch, pixelHeight * tppY / Units::TwipsPerInch);
}

void ScaleModel::SetText(const QString& text)
{
    const double v = ViewMath::LeadingNumber(text);
    // A text whose leading number is not positive is replaced by the text of that number negated.
    text_ = v > 0 ? text : ViewMath::DoubleText(-v);
}

bool ScaleModel::KeyPasses(QChar c)
{
    // Digits, the point and character 8 (backspace) pass.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QChar(8);
}

bool ScaleModel::TypedFits(int currentLength, int selectedLength)
{
    // True while the text left after replacing the selection is shorter than MaxTypedLength,
    // leaving room for the typed character.
    return currentLength - selectedLength < MaxTypedLength;
}

bool ScaleModel::SetScale(const Display& d, bool horizontal)
{
    const double len = ViewMath::LeadingNumber(text_);
    double w = 0, h = 0;
    // The vertical span is used only when the direction is 'V' and horizontal is not forced.
    if (horizontal || direction_ != QLatin1Char('V')) {
        const double span = std::fabs(line_.x1 - line_.x2);
        // A zero span or dimension leaves w and h at 0, which SetPhysicalSize rejects.
        if (span > 0 && d.height > 0) {
            w = len * d.width / span;
            h = w / (d.width / d.height);
        }
    } else {
        const double span = std::fabs(line_.y1 - line_.y2);
        if (span > 0 && d.width > 0) {
            h = len * d.height / span;
            w = h / (d.height / d.width);
        }
    }
    return SetPhysicalSize(w, h);
}

void ScaleModel::MeasureScaleLine(const Display& d, bool horizontal)
{
    if (!(d.width > 0))
        return;
    // Physical units per display unit, taken from the width for both directions.
    const double r = static_cast<double>(width_) / d.width;
    const double len = (horizontal || direction_ != QLatin1Char('V')) ? (line_.x2 - line_.x1) * r
                                                                      : (line_.y2 - line_.y1) * r;
    if (!std::isfinite(len))
        return;
    // The length is rounded to thousandths before it becomes the text.
    const float rounded = static_cast<float>(ViewMath::RoundEven(len * 1000.0) / 1000.0);
    SetText(ViewMath::SingleText(rounded));
}

void ScaleModel::LayFullWidth(const Display& d)
{
    line_.x1 = d.left;
    line_.x2 = d.left + d.width;
}

bool ScaleModel::FullWidthScale(float w, const Display& d)
{
    LayFullWidth(d);
    SetText(ViewMath::SingleText(w));
    return SetScale(d, true);
}

void ScaleModel::FullWidthMeasurement(const Display& d)
{
    LayFullWidth(d);
    MeasureScaleLine(d, true);
}

void ScaleModel::ToggleUnit(const Display& d)
{
    // Measures the full display width in the current unit first, so the conversion below works on
    // that width.
    FullWidthMeasurement(d);
    const double v = ViewMath::LeadingNumber(text_);
    if (unit_ != QLatin1String("in")) {
        unit_ = QStringLiteral("in");
        SetText(ViewMath::DoubleText(v / Units::MmPerInch));
    } else {
        unit_ = QStringLiteral("mm");
        SetText(ViewMath::DoubleText(v * Units::MmPerInch));
    }
    // Recomputes the size from the converted number in the new unit, then clears the text to 0.
    SetScale(d, true);
    SetText(QStringLiteral("0"));
}

void ScaleModel::SetUnitFromMenu(const QString& unit, const Display& d)
{
    unit_ = unit;
    // Recomputes the physical size from the current text, read in the new unit.
    SetScale(d);
}
