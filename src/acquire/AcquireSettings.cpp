/*
 * All values live in one settings section. The PDF resolution is clamped both when it is read and
 * when it is written. The scan resolution is stored as given and checked only when it is read.
 */
#include "acquire/AcquireSettings.h"

#include "acquire/PdfPages.h"
#include "core/Settings.h"

#include <cmath>

namespace {
const QString Section = QStringLiteral("Settings");
}

namespace AcquireSettings {
QString lastPdf()
{
    return Settings::read(Section, QStringLiteral("LastPdf"));
}

void setLastPdf(const QString& path)
{
    Settings::write(Section, QStringLiteral("LastPdf"), path);
}

double clampPdfResolution(double dpi)
{
    // A NaN or infinite value becomes the default rather than going through std::clamp.
    if (!std::isfinite(dpi))
        return PdfPages::DefaultDpi;
    return std::clamp(dpi, PdfPages::MinDpi, PdfPages::MaxDpi);
}

double pdfResolution()
{
    return clampPdfResolution(Settings::readNumber(Section, QStringLiteral("PdfResolution"), PdfPages::DefaultDpi));
}

void setPdfResolution(double dpi)
{
    Settings::writeNumber(Section, QStringLiteral("PdfResolution"), clampPdfResolution(dpi));
}

QString scanDevice()
{
    return Settings::read(Section, QStringLiteral("ScanDevice"));
}

void setScanDevice(const QString& name)
{
    Settings::write(Section, QStringLiteral("ScanDevice"), name);
}

QString scanMode()
{
    return Settings::read(Section, QStringLiteral("ScanMode"));
}

void setScanMode(const QString& mode)
{
    Settings::write(Section, QStringLiteral("ScanMode"), mode);
}

double scanResolution()
{
    const double dpi = Settings::readNumber(Section, QStringLiteral("ScanResolution"), 0);
    // A stored value outside 0..100000 reads as 0, the "keep the device's own" value; for example,
    // -5 and 150000 both give 0.
    return dpi > 0 && dpi <= 100000 ? dpi : 0;
}

void setScanResolution(double dpi)
{
    Settings::writeNumber(Section, QStringLiteral("ScanResolution"), dpi);
}

QString sizeText(QSizeF size, Unit unit)
{
    // Tenths of a millimetre or hundredths of an inch, no trailing zeros.
    const int decimals = unit == Unit::Millimetre ? 1 : 2;
    auto text = [decimals](double v) {
        QString t = QString::number(v, 'f', decimals);
        // Zeros and then a point are chopped only while the text still has a point: "8.50" gives
        // "8.5", "210.0" gives "210", and a number without a point keeps its zeros.
        while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
            t.chop(1);
        return t;
    };
    return QStringLiteral("%1 x %2 %3").arg(text(size.width()), text(size.height()), Units::symbol(unit));
}
}
