/*
 * Renders an airfoil outline into an image sized for printing at a given chord. pictureWidth picks
 * the pixel width from the chord in inches and the printer's resolution. place builds the outline
 * with AirfoilPlot, derives the height from the outline's thickness, draws both surfaces with pens
 * of a fixed physical width, and stores the physical size and resolution with the image.
 */
#include "airfoil/AirfoilPlacement.h"

#include "airfoil/AirfoilPlot.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace AirfoilPlacement {

int pictureWidth(float chord, Unit unit, double printerDpi)
{
    if (!(chord > 0) || !std::isfinite(chord))
        return 0;
    const double inches = Units::toInches(chord, unit);
    const double dpi = std::max(MinimumDpi, printerDpi);
    // Example: a 10 in chord at 600 dpi gives 6000 pixels; a 50 in chord gives 30000, capped at
    // 20000.
    const double pixels = std::min(std::round(inches * dpi), double(MaximumWidth));
    return std::max(1, int(pixels));
}

AirfoilPicture place(const Airfoil& airfoil, float chord, Unit unit, double printerDpi)
{
    AirfoilPicture result;
    const int width = pictureWidth(chord, unit, printerDpi);
    const AirfoilPlot::Outline outline = AirfoilPlot::outline(airfoil.upper, airfoil.lower);
    if (width <= 0 || outline.isEmpty())
        return result;

    // The resolution is recomputed from the final width, so a capped picture reports what it
    // really has: 20000 pixels over 50 in is 400 dpi.
    const double dpi = width / double(Units::toInches(chord, unit));
    // With MmPerInch as millimetres per inch, 0.25 mm at 600 dpi is about 5.9 pixels.
    const double lineWidth = LineWidthMm / Units::MmPerInch * dpi;
    // Room above and below for half a line and the antialiased edge; the
    // ends of the chord are the picture's edges.
    const double pad = lineWidth / 2 + 2;
    const double thickness = std::max(outline.bounds().height(), 0.0);
    // Example: a thickness of 0.12 chord at 6000 pixels gives 720 pixels plus twice the pad.
    const int height = std::max(1, int(std::ceil(thickness * width + 2 * pad)));

    // Grey pens (black, as a rule) need a quarter of the memory.
    auto isGrey = [](quint32 ref) {
        const QColor c = Airfoil::colourFromRef(ref);
        return c.red() == c.green() && c.green() == c.blue();
    };
    const bool grey = isGrey(airfoil.upperColour) && isGrey(airfoil.lowerColour);
    QImage picture(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    if (picture.isNull())
        return result;  // no memory for it
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        auto pen = [lineWidth](quint32 ref) {
            QPen p(Airfoil::colourFromRef(ref), lineWidth);
            p.setCapStyle(Qt::RoundCap);
            p.setJoinStyle(Qt::RoundJoin);
            return p;
        };
        AirfoilPlot::draw(painter, outline, AirfoilPlot::pictureTransform(outline, width, pad),
                          pen(airfoil.upperColour), pen(airfoil.lowerColour));
    }
    result.picture = picture;
    result.width = chord;
    // The physical height keeps the pixel aspect ratio, in the chord's unit.
    result.height = float(double(chord) * height / width);
    result.unit = unit;
    result.dpi = dpi;
    result.name = airfoil.name;
    return result;
}
}
