#include "view/models/ZoomModel.h"

#include "view/models/ViewMath.h"

#include <algorithm>
#include <cmath>

using ViewMath::RoundEven;

void ZoomModel::SetNaturalSize(double picW, double picH)
{
    picW_ = picW;
    picH_ = picH;
}

int ZoomModel::ComputeMaximum(double outerHeight, bool* ok) const
{
    *ok = false;
    if (!(picH_ > 0) || !std::isfinite(outerHeight))
        return maximum_;
    const double a = RoundEven(outerHeight + 32700.0);
    const double b = RoundEven(a / picH_);
    const double m = b * 100.0;
    if (!std::isfinite(m) || m > 1e9)
        return maximum_;
    *ok = true;
    // The formula gives 0 for pictures twice the window's height and more;
    // such scans still need to be looked at closely.
    return std::max(LeastMaximum, static_cast<int>(m));
}

int ZoomModel::WholeFitZoom(const FitGeometry& g) const
{
    if (!(picW_ > 0) || !(picH_ > 0))
        return 0;
    const double availW = RoundEven(g.innerWidth - g.vbarWidth - 30.0);
    const double availH = RoundEven(g.innerHeight - (2.0 * g.hbarHeight + g.originTop));
    const double f = std::min(availW / picW_, availH / picH_) * 100.0;
    if (!std::isfinite(f))
        return 0;
    // Rounded down, so the whole picture fits; the tolerance keeps an exact
    // fit from losing a percent to the floating point.
    const double down = std::floor(f + 1e-9);
    return static_cast<int>(std::clamp(down, double(LowestMinimum), 1e9));
}

bool ZoomModel::SetZoomRange(const FitGeometry& g)
{
    bool ok = false;
    const int m = ComputeMaximum(g.outerHeight, &ok);
    if (!ok || !(picW_ > 0))
        return false;
    minimum_ = std::clamp(WholeFitZoom(g), LowestMinimum, Minimum);
    SetMaximum(m);
    ticks_ = static_cast<int>(RoundEven(maximum_ / 10.0));
    return true;
}

void ZoomModel::SetMaximum(int m)
{
    maximum_ = std::max(minimum_, m);
    value_ = Clamp(value_);
}

int ZoomModel::Clamp(int v) const
{
    return std::clamp(v, minimum_, maximum_);
}

bool ZoomModel::SetValue(int v)
{
    const int n = Clamp(v);
    if (n == value_)
        return false;
    value_ = n;
    return true;
}

float ZoomModel::DisplayWidthAt(int percent) const
{
    return static_cast<float>(picW_ * percent / 100.0);
}

float ZoomModel::DisplayHeightAt(int percent) const
{
    return static_cast<float>(picH_ * percent / 100.0);
}

float ZoomModel::DisplayWidth() const { return DisplayWidthAt(value_); }
float ZoomModel::DisplayHeight() const { return DisplayHeightAt(value_); }

int ZoomModel::FitZoom(bool widthOnly, const FitGeometry& g)
{
    const double availW = RoundEven(g.innerWidth - g.vbarWidth - 30.0);
    SetZoomRange(g);
    if (!(picW_ > 0) || !(picH_ > 0))
        return value_;
    const double limitH = g.innerHeight - (2.0 * g.hbarHeight + g.originTop);
    if (widthOnly)
        SetValue(static_cast<int>(RoundEven(availW / picW_ * 100.0)));
    else
        SetValue(WholeFitZoom(g)); // by whichever side limits, whatever the zoom before
    if (DisplayHeight() > limitH)
        SetValue(value_ - 1);
    return value_;
}

void ZoomModel::ApplyZoom()
{
    fit_ = false;
    fitWidth_ = false;
    zoom100_ = value_ == 100;
}

void ZoomModel::ClearZoomButtons()
{
    zoom100_ = fitWidth_ = fit_ = false;
}

void ZoomModel::PressZoom100()
{
    zoom100_ = true;
    fitWidth_ = fit_ = false;
}

void ZoomModel::PressFitWidth()
{
    fitWidth_ = true;
    zoom100_ = fit_ = false;
}

bool ZoomModel::ZoomIn()
{
    const bool changed = SetValue(value_ + Step);
    ApplyZoom();
    ClearZoomButtons();
    return changed;
}

bool ZoomModel::ZoomOut()
{
    const bool changed = SetValue(value_ - Step);
    ApplyZoom();
    ClearZoomButtons();
    return changed;
}

bool ZoomModel::Zoom100()
{
    const bool changed = SetValue(100);
    if (changed)
        ApplyZoom();
    PressZoom100();
    return changed;
}

bool ZoomModel::ZoomToWidth(const FitGeometry& g)
{
    const int before = value_;
    FitZoom(true, g);
    ApplyZoom();
    PressFitWidth();
    return value_ != before;
}

bool ZoomModel::ZoomToWindow(const FitGeometry& g)
{
    const int before = value_;
    FitZoom(false, g);
    ApplyZoom();
    return value_ != before;
}

bool ZoomModel::Wheel(int rotation)
{
    const bool changed = SetValue(value_ + (rotation <= 0 ? -LargeChange : LargeChange));
    ApplyZoom();
    return changed;
}

double ZoomModel::ThumbLeft(int value, double thumbWidth)
{
    const double left = value - thumbWidth;
    return left > 0 ? left : 0.0;
}

bool ZoomModel::TrackPress(double x, double thumbLeft, double thumbWidth)
{
    if (x >= thumbLeft && x <= thumbLeft + thumbWidth)
        return false;
    const bool changed = SetValue(value_ + (x > thumbLeft + thumbWidth / 2.0 ? LargeChange : -LargeChange));
    ApplyZoom();
    return changed;
}

bool ZoomModel::TrackDrag(double x, double thumbWidth)
{
    const bool changed = SetValue(static_cast<int>(RoundEven(x + thumbWidth / 2.0)));
    ApplyZoom();
    return changed;
}
