#include "view/models/ScaleModel.h"

#include "view/models/ViewMath.h"
#include "core/Units.h"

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
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0))
        return false;
    width_ = w;
    height_ = h;
    return true;
}

void ScaleModel::ResetToInches(int pixelWidth, int pixelHeight, double tppX, double tppY)
{
    SetPhysicalSize(pixelWidth * tppX / Units::TwipsPerInch, pixelHeight * tppY / Units::TwipsPerInch);
}

void ScaleModel::SetText(const QString& text)
{
    const double v = ViewMath::LeadingNumber(text);
    text_ = v > 0 ? text : ViewMath::DoubleText(-v);
}

QString ScaleModel::LengthText(double length)
{
    if (!std::isfinite(length))
        return QStringLiteral("0");
    const float rounded = static_cast<float>(ViewMath::RoundEven(length * 1000.0) / 1000.0);
    return ViewMath::SingleText(rounded);
}

bool ScaleModel::KeyPasses(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QChar(8);
}

bool ScaleModel::TypedFits(int currentLength, int selectedLength)
{
    return currentLength - selectedLength < MaxTypedLength;
}

bool ScaleModel::ApplyLength(double len, const Frame& f, bool horizontal)
{
    if (!(f.width > 0) || !(f.height > 0) || !(f.pixelAspect > 0))
        return false;
    double w = 0, h = 0;
    if (horizontal || direction_ != QLatin1Char('V')) {
        const double span = std::fabs(line_.x1 - line_.x2);
        if (span > 0) {
            w = len * f.width / span;
            h = w * f.height * f.pixelAspect / f.width;
        }
    } else {
        const double span = std::fabs(line_.y1 - line_.y2);
        if (span > 0) {
            h = len * f.height / span;
            w = h * f.width / (f.height * f.pixelAspect);
        }
    }
    return SetPhysicalSize(w, h);
}

bool ScaleModel::SetScale(const Frame& f, bool horizontal)
{
    return ApplyLength(ViewMath::LeadingNumber(text_), f, horizontal);
}

void ScaleModel::MeasureScaleLine(const Frame& f, bool horizontal)
{
    if (!(f.width > 0))
        return;
    // Length per pixel across; a pixel's height is pixelAspect times its width.
    const double r = static_cast<double>(width_) / f.width;
    const double len = (horizontal || direction_ != QLatin1Char('V')) ? (line_.x2 - line_.x1) * r
                                                                      : (line_.y2 - line_.y1) * r * f.pixelAspect;
    if (!std::isfinite(len))
        return;
    SetText(LengthText(len));
}

void ScaleModel::LayFullWidth(const Frame& f)
{
    line_.x1 = 0;
    line_.x2 = f.width;
}

bool ScaleModel::FullWidthScale(double w, const Frame& f)
{
    LayFullWidth(f);
    const bool taken = ApplyLength(w, f, true);
    SetText(LengthText(w));
    return taken;
}

void ScaleModel::FullWidthMeasurement(const Frame& f)
{
    LayFullWidth(f);
    MeasureScaleLine(f, true);
}

void ScaleModel::ToggleUnit()
{
    // The size itself is converted, not its three-decimal text, so toggling
    // back and forth keeps the numbers.
    const double k = unit_ != QLatin1String("in") ? 1.0 / Units::MmPerInch : Units::MmPerInch;
    unit_ = unit_ != QLatin1String("in") ? QStringLiteral("in") : QStringLiteral("mm");
    SetPhysicalSize(width_ * k, height_ * k);
    SetText(QStringLiteral("0"));
}

void ScaleModel::SetUnitFromMenu(const QString& unit, const Frame& f)
{
    unit_ = unit;
    SetScale(f);
}
