/*
 * Builds picture edits through named constructors that store only the parameters their kind needs,
 * and names them for the undo entries. bytesNeeded() estimates memory from the same layout choices
 * the edits make, so it can be checked before apply() runs. apply() copies the given state, hands
 * the pixels to Orientation, Tone or Resample according to the kind, and then adjusts the physical
 * width and height to match.
 */
#include "edit/PictureEdit.h"

#include "edit/Orientation.h"
#include "edit/PixelLayout.h"

#include <QLocale>

PictureEdit PictureEdit::rotate(double degreesCcw)
{
    PictureEdit e(Kind::Rotate);
    // Stored in [0, 360), so text() and apply() can compare against 180, 90 and 270 directly; -30
    // is kept as 330.
    e.m_angle = Orientation::normalisedAngle(degreesCcw);
    return e;
}

PictureEdit PictureEdit::tone(const ToneAdjustment& adjustment)
{
    PictureEdit e(Kind::Tone);
    e.m_tone = adjustment;
    return e;
}

PictureEdit PictureEdit::resize(QSize pixels, ResampleFilter filter)
{
    PictureEdit e(Kind::Resize);
    e.m_size = pixels;
    e.m_filter = filter;
    return e;
}

PictureEdit PictureEdit::rescale(double factor)
{
    PictureEdit e(Kind::Rescale);
    e.m_factor = factor;
    return e;
}

QString PictureEdit::text() const
{
    switch (m_kind) {
    case Kind::RotateClockwise:
        return QStringLiteral("Rotate 90° CW");
    case Kind::RotateCounterClockwise:
        return QStringLiteral("Rotate 90° CCW");
    case Kind::Rotate180:
        return QStringLiteral("Rotate 180°");
    case Kind::Rotate:
        // As the user chose it: a turn past the half is clockwise.
        if (m_angle > 180)
            return QStringLiteral("Rotate %1° CW").arg(QLocale::c().toString(360.0 - m_angle, 'g', 6));
        // The C locale with 'g' and 6 significant digits keeps a dot as decimal sign and drops
        // trailing zeros: 12.5 shows as "Rotate 12.5° CCW", and a stored 330 takes the branch
        // above as "Rotate 30° CW".
        return QStringLiteral("Rotate %1° CCW").arg(QLocale::c().toString(m_angle, 'g', 6));
    case Kind::FlipHorizontal:
        return QStringLiteral("Flip Horizontal");
    case Kind::FlipVertical:
        return QStringLiteral("Flip Vertical");
    case Kind::Invert:
        return QStringLiteral("Invert");
    case Kind::Greyscale:
        return QStringLiteral("Greyscale");
    case Kind::Monochrome:
        return QStringLiteral("Monochrome");
    case Kind::Tone:
        return QStringLiteral("Brightness/Contrast");
    case Kind::Resize:
        return QStringLiteral("Image Resolution");
    case Kind::Rescale:
        return QStringLiteral("Rescale");
    }
    return QString();
}

qint64 PictureEdit::bytesNeeded(const QImage& picture) const
{
    if (picture.isNull())
        return 0;
    const QImage::Format f = picture.format();
    // The six layouts PixelLayout::normalised() passes through as they are; only for other layouts
    // is a converted copy counted.
    const bool direct = f == QImage::Format_Mono || f == QImage::Format_Indexed8 || f == QImage::Format_Grayscale8 ||
                        f == QImage::Format_RGB888 || f == QImage::Format_RGB32 || f == QImage::Format_ARGB32;
    // Layouts the edits do not work on directly are converted first.
    const QImage::Format normal = direct ? f
                                  : f == QImage::Format_MonoLSB ? QImage::Format_Mono
                                  : f == QImage::Format_Grayscale16 ? QImage::Format_Grayscale8
                                  : picture.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32;
    const int w = picture.width(), h = picture.height();
    qint64 converted = direct ? 0 : PixelLayout::bytesFor(w, h, normal);
    // Adds the converted copy to a result, passing -1 on when either part is -1, so an impossible
    // size never turns into a positive total.
    auto plus = [&](qint64 result) { return result < 0 || converted < 0 ? -1 : result + converted; };
    // Resampling works on whole bytes per pixel.
    auto wideFormat = [&] {
        // Mono and Indexed8 are counted at 4 bytes per pixel, which is never less than the 1-byte
        // Grayscale8 a grey palette would expand to.
        if (normal != QImage::Format_Mono && normal != QImage::Format_Indexed8)
            return normal;
        return picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    };
    switch (m_kind) {
    case Kind::RotateClockwise:
    case Kind::RotateCounterClockwise:
        // A quarter turn swaps the dimensions: a 300×200 Mono picture is counted as a 200×300 Mono
        // result.
        return plus(PixelLayout::bytesFor(h, w, normal));
    case Kind::Rotate180:
    case Kind::FlipHorizontal:
    case Kind::FlipVertical:
    case Kind::Invert:
    case Kind::Tone:
        return plus(PixelLayout::bytesFor(w, h, normal));
    case Kind::Greyscale:
        // Greyscale and Monochrome results are counted in their own layout, whatever the source's
        // layout is.
        return plus(PixelLayout::bytesFor(w, h, QImage::Format_Grayscale8));
    case Kind::Monochrome:
        return plus(PixelLayout::bytesFor(w, h, QImage::Format_Mono));
    case Kind::Rotate: {
        // The canvas is the turned bounding box; a 45° turn of 100×100 needs about 141×141.
        const QSize c = Orientation::rotatedCanvas(picture.size(), m_angle);
        const QImage::Format wide = wideFormat();
        // When the source must be widened, the widened copy takes the place of the normalised copy
        // in the count.
        if (wide != normal)
            converted = PixelLayout::bytesFor(w, h, wide);
        return plus(PixelLayout::bytesFor(c.width(), c.height(), wide));
    }
    case Kind::Resize: {
        const QImage::Format wide = wideFormat();
        if (wide != normal)
            converted = PixelLayout::bytesFor(w, h, wide);
        return plus(PixelLayout::bytesFor(m_size.width(), m_size.height(), wide));
    }
    case Kind::Rescale:
        // Rescale changes only the physical size and needs no pixel memory.
        return 0;
    }
    return 0;
}

PictureState PictureEdit::apply(const PictureState& state, EditProgress* progress) const
{
    // The copy keeps the physical size; each case below replaces only what it changes, and the
    // caller's state stays as given.
    PictureState out = state;
    const QImage& p = state.picture;
    switch (m_kind) {
    case Kind::RotateClockwise:
        out.picture = Orientation::turned(p, Orientation::Turn::Clockwise, progress);
        // Quarter turns keep the length per pixel, so the physical width and height simply trade
        // places.
        std::swap(out.width, out.height);
        break;
    case Kind::RotateCounterClockwise:
        out.picture = Orientation::turned(p, Orientation::Turn::CounterClockwise, progress);
        std::swap(out.width, out.height);
        break;
    case Kind::Rotate180:
        out.picture = Orientation::turned(p, Orientation::Turn::HalfTurn, progress);
        break;
    case Kind::Rotate: {
        out.picture = Orientation::rotated(p, m_angle, progress);
        // Skipped when the rotation gave a null picture, which keeps the old physical size, and
        // for an empty source, whose per-pixel lengths would divide by zero.
        if (!out.picture.isNull() && p.width() > 0 && p.height() > 0) {
            // The length per pixel stays: the physical size grows with the
            // canvas (a quarter turn swaps the lengths across and down).
            const bool swapped = m_angle == 90 || m_angle == 270;
            // Example: 200×100 pixels over 20×10 units is 0.1 per pixel on each axis; turned by
            // 30° the canvas is about 223×187, so the new size is about 22.3×18.7.
            const double perPixelX = double(state.width) / p.width();
            const double perPixelY = double(state.height) / p.height();
            out.width = float(out.picture.width() * (swapped ? perPixelY : perPixelX));
            out.height = float(out.picture.height() * (swapped ? perPixelX : perPixelY));
        }
        break;
    }
    case Kind::FlipHorizontal:
        out.picture = Orientation::flipped(p, false, progress);
        break;
    case Kind::FlipVertical:
        out.picture = Orientation::flipped(p, true, progress);
        break;
    case Kind::Invert:
        out.picture = Tone::inverted(p, progress);
        break;
    case Kind::Greyscale:
        out.picture = Tone::greyscale(p, progress);
        break;
    case Kind::Monochrome:
        out.picture = Tone::monochrome(p, 128, progress);
        break;
    case Kind::Tone:
        out.picture = Tone::adjusted(p, m_tone, progress);
        break;
    case Kind::Resize:
        // Only the pixels change; the physical size stays, so the length per pixel follows the new
        // pixel count.
        out.picture = Resample::resized(p, m_size, m_filter, progress);
        break;
    case Kind::Rescale:
        // The picture stays as it came in and only the physical size scales: a factor of 1.5 turns
        // 20×10 into 30×15.
        out.width = float(double(state.width) * m_factor);
        out.height = float(double(state.height) * m_factor);
        break;
    }
    return out;
}
