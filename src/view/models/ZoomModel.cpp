/*
 * Keeps the zoom percentage, its minimum..maximum range and the three zoom button flags. The range
 * follows the picture's natural size in twips and the window geometry: computeMaximum and
 * wholeFitZoom feed setZoomRange, and fitZoom refreshes the range before it sets a fitted value.
 * Every value change goes through setValue, which clamps and calls applyZoom only on a real
 * change. Each command then sets the button flags its own way.
 */
#include "view/models/ZoomModel.h"

#include "view/models/ViewMath.h"

#include <algorithm>
#include <cmath>

using ViewMath::roundEven;

void ZoomModel::setNaturalSize(double width, double height)
{
    m_naturalWidth = width;
    m_naturalHeight = height;
}

// ok says whether the result is new. With no picture, or a non-finite or huge product, the old
// maximum comes back with ok false. Example: outerHeight 10000 and natural height 5000 give 42700,
// then 8.54 rounded to 9, so 900. A natural height of 100000 gives 0.427 rounded to 0, so
// LeastMaximum, 800.
int ZoomModel::computeMaximum(double outerHeight, bool* ok) const
{
    *ok = false;
    if (!(m_naturalHeight > 0) || !std::isfinite(outerHeight))
        return m_maximum;
    const double a = roundEven(outerHeight + 32700.0);
    const double b = roundEven(a / m_naturalHeight);
    const double m = b * 100.0;
    if (!std::isfinite(m) || m > 1e9)
        return m_maximum;
    *ok = true;
    // The formula gives 0 for pictures twice the window's height and more;
    // such scans still need to be looked at closely.
    return std::max(LeastMaximum, static_cast<int>(m));
}

// Each side's room is divided by that natural side and the smaller ratio wins. Example: an inner
// area of 12000 by 9000, bars 255 and originTop 600 with a 6000 by 4000 picture leave room of
// 11715 by 7890. The ratios are 1.9525 and 1.9725, so the result is 195.
int ZoomModel::wholeFitZoom(const FitGeometry& g) const
{
    if (!(m_naturalWidth > 0) || !(m_naturalHeight > 0))
        return 0;
    const double availW = roundEven(g.innerWidth - g.vbarWidth - 30.0);
    const double availH = roundEven(g.innerHeight - (2.0 * g.hbarHeight + g.originTop));
    const double f = std::min(availW / m_naturalWidth, availH / m_naturalHeight) * 100.0;
    if (!std::isfinite(f))
        return 0;
    // Rounded down, so the whole picture fits; the tolerance keeps an exact
    // fit from losing a percent to the floating point.
    const double down = std::floor(f + 1e-9);
    return static_cast<int>(std::clamp(down, double(LowestMinimum), 1e9));
}

bool ZoomModel::setZoomRange(const FitGeometry& g)
{
    bool ok = false;
    const int m = computeMaximum(g.outerHeight, &ok);
    if (!ok || !(m_naturalWidth > 0))
        return false;
    // The minimum is set before the maximum because setMaximum keeps the maximum at or above the
    // minimum. It also clamps the value into the new range without touching the buttons.
    m_minimum = std::clamp(wholeFitZoom(g), LowestMinimum, Minimum);
    setMaximum(m);
    return true;
}

void ZoomModel::setMaximum(int m)
{
    m_maximum = std::max(m_minimum, m);
    m_value = clamp(m_value);
}

int ZoomModel::clamp(int v) const
{
    return std::clamp(v, m_minimum, m_maximum);
}

bool ZoomModel::setValue(int v)
{
    const int n = clamp(v);
    if (n == m_value)
        return false;
    // Only a real change reaches applyZoom, so an unchanged value leaves the button flags alone.
    m_value = n;
    applyZoom();
    return true;
}

float ZoomModel::displayWidthAt(int percent) const
{
    return static_cast<float>(m_naturalWidth * percent / 100.0);
}

float ZoomModel::displayHeightAt(int percent) const
{
    return static_cast<float>(m_naturalHeight * percent / 100.0);
}

float ZoomModel::displayWidth() const { return displayWidthAt(m_value); }
float ZoomModel::displayHeight() const { return displayHeightAt(m_value); }

int ZoomModel::fitZoom(bool widthOnly, const FitGeometry& g)
{
    const double availW = roundEven(g.innerWidth - g.vbarWidth - 30.0);
    // The result is not checked: when it fails, the old range stays and the fitted value is
    // clamped to it.
    setZoomRange(g);
    if (!(m_naturalWidth > 0) || !(m_naturalHeight > 0))
        return m_value;
    const double limitH = g.innerHeight - (2.0 * g.hbarHeight + g.originTop);
    if (widthOnly)
        setValue(static_cast<int>(roundEven(availW / m_naturalWidth * 100.0)));
    else
        setValue(wholeFitZoom(g)); // by whichever side limits, whatever the zoom before
    // If the display is still taller than the room below the origin and the two bar heights, the
    // zoom drops by one percent, once.
    if (displayHeight() > limitH)
        setValue(m_value - 1);
    return m_value;
}

void ZoomModel::applyZoom()
{
    m_fit = false;
    m_fitWidth = false;
    m_zoom100 = m_value == 100;
}

void ZoomModel::clearZoomButtons()
{
    m_zoom100 = m_fitWidth = m_fit = false;
}

void ZoomModel::pressZoom100()
{
    m_zoom100 = true;
    m_fitWidth = m_fit = false;
}

void ZoomModel::pressFitWidth()
{
    m_fitWidth = true;
    m_zoom100 = m_fit = false;
}

bool ZoomModel::zoomIn()
{
    const bool changed = setValue(m_value + Step);
    clearZoomButtons();
    return changed;
}

bool ZoomModel::zoomOut()
{
    const bool changed = setValue(m_value - Step);
    clearZoomButtons();
    return changed;
}

bool ZoomModel::zoom100()
{
    const bool changed = setValue(100);
    pressZoom100();
    return changed;
}

bool ZoomModel::zoomToWidth(const FitGeometry& g)
{
    const int before = m_value;
    fitZoom(true, g);
    pressFitWidth();
    return m_value != before;
}

bool ZoomModel::zoomToWindow(const FitGeometry& g)
{
    const int before = m_value;
    fitZoom(false, g);
    applyZoom();
    return m_value != before;
}

bool ZoomModel::wheel(int rotation)
{
    // A rotation of exactly 0 counts as zooming out.
    return setValue(m_value + (rotation <= 0 ? -LargeChange : LargeChange));
}

double ZoomModel::thumbLeft(int value, double thumbWidth)
{
    // Example: value 30 with a thumb 40 wide gives -10, which is drawn at 0.
    const double left = value - thumbWidth;
    return left > 0 ? left : 0.0;
}

bool ZoomModel::trackPress(double x, double thumbLeft, double thumbWidth)
{
    // The thumb's edges count as on it. Otherwise the thumb's centre tells the side: with
    // thumbLeft 50 and width 20, a press at 75 lies past 60, so the zoom grows by 5.
    if (x >= thumbLeft && x <= thumbLeft + thumbWidth)
        return false;
    const bool changed = setValue(m_value + (x > thumbLeft + thumbWidth / 2.0 ? LargeChange : -LargeChange));
    applyZoom();
    return changed;
}

bool ZoomModel::trackDrag(double x, double thumbWidth)
{
    // The value is x plus half the thumb width, rounded: x 95.2 and width 10 give 100. applyZoom
    // runs even when nothing changed.
    const bool changed = setValue(static_cast<int>(roundEven(x + thumbWidth / 2.0)));
    applyZoom();
    return changed;
}
