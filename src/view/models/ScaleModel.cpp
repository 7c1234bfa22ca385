/*
 * Keeps the picture's physical size, the scale line and the scale box consistent. setScale reads
 * the box's number and derives the size that makes the line that long; measureScaleLine goes the
 * other way and writes the line's length into the box. All size changes pass through
 * setPhysicalSize, the only writer of the stored width and height.
 */
#include "view/models/ScaleModel.h"

#include "view/models/ViewMath.h"
#include "core/Units.h"

#include <cmath>

QString ScaleModel::captionFor(Unit unit)
{
    return QStringLiteral("Scale:               ") + Units::symbol(unit);
}

QString ScaleModel::caption() const
{
    return captionFor(m_unit);
}

bool ScaleModel::setPhysicalSize(double width, double height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The check runs after the float conversion, so a double too large for a float becomes
    // infinite and is refused.
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0))
        return false;
    m_width = w;
    m_height = h;
    return true;
}

void ScaleModel::resetToInches(int pixelWidth, int pixelHeight, double tppX, double tppY)
{
    setPhysicalSize(pixelWidth * tppX / Units::TwipsPerInch, pixelHeight * tppY / Units::TwipsPerInch);
}

void ScaleModel::setText(const QString& text)
{
    const double v = ViewMath::leadingNumber(text);
    // A reversed line's negative length thus shows positive, and text without a number, or an
    // empty box, becomes "0".
    m_text = v > 0 ? text : ViewMath::doubleText(-v);
}

QString ScaleModel::lengthText(double length)
{
    if (!std::isfinite(length))
        return QStringLiteral("0");
    // Rounding happens on thousandths: 0.0625 gives 62.5, which rounds to even 62, so the box
    // shows 0.062.
    const float rounded = static_cast<float>(ViewMath::roundEven(length * 1000.0) / 1000.0);
    return ViewMath::singleText(rounded);
}

bool ScaleModel::keyPasses(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QChar(8);
}

bool ScaleModel::typedFits(int currentLength, int selectedLength)
{
    // The length after the selection is replaced must stay below six so one more character fits: 5
    // passes, 6 is refused.
    return currentLength - selectedLength < MaxTypedLength;
}

bool ScaleModel::applyLength(double len, const Frame& f, bool horizontal)
{
    if (!(f.width > 0) || !(f.height > 0) || !(f.pixelAspect > 0))
        return false;
    double w = 0, h = 0;
    // Example: frame 1000 by 500 pixels, aspect 1, span 250, length 2: w = 8, h = 4. A zero span
    // leaves 0 and 0, which is refused.
    if (horizontal || m_direction != QLatin1Char('V')) {
        const double span = std::fabs(m_line.x1 - m_line.x2);
        if (span > 0) {
            w = len * f.width / span;
            h = w * f.height * f.pixelAspect / f.width;
        }
    } else {
        const double span = std::fabs(m_line.y1 - m_line.y2);
        if (span > 0) {
            h = len * f.height / span;
            w = h * f.width / (f.height * f.pixelAspect);
        }
    }
    return setPhysicalSize(w, h);
}

bool ScaleModel::setScale(const Frame& f, bool horizontal)
{
    return applyLength(ViewMath::leadingNumber(m_text), f, horizontal);
}

void ScaleModel::measureScaleLine(const Frame& f, bool horizontal)
{
    if (!(f.width > 0))
        return;
    // Length per pixel across; a pixel's height is pixelAspect times its width.
    const double r = static_cast<double>(m_width) / f.width;
    // The length is signed; setText turns a negative one positive.
    const double len = (horizontal || m_direction != QLatin1Char('V')) ? (m_line.x2 - m_line.x1) * r
                                                                      : (m_line.y2 - m_line.y1) * r * f.pixelAspect;
    if (!std::isfinite(len))
        return;
    setText(lengthText(len));
}

void ScaleModel::layFullWidth(const Frame& f)
{
    m_line.x1 = 0;
    m_line.x2 = f.width;
}

bool ScaleModel::fullWidthScale(double w, const Frame& f)
{
    layFullWidth(f);
    const bool taken = applyLength(w, f, true);
    setText(lengthText(w));
    return taken;
}

void ScaleModel::fullWidthMeasurement(const Frame& f)
{
    layFullWidth(f);
    measureScaleLine(f, true);
}

void ScaleModel::toggleUnit()
{
    // The size itself is converted, not its three-decimal text, so toggling
    // back and forth keeps the numbers.
    const double k = m_unit != Unit::Inch ? 1.0 / Units::MmPerInch : Units::MmPerInch;
    m_unit = m_unit != Unit::Inch ? Unit::Inch : Unit::Millimetre;
    setPhysicalSize(m_width * k, m_height * k);
    setText(QStringLiteral("0"));
}

bool ScaleModel::setUnitFromMenu(Unit unit, const Frame& f)
{
    // The unit is set first so the box's number is read in the new unit.
    m_unit = unit;
    return setScale(f);
}
