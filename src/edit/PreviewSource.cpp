/*
 * Makes preview copies: shrinks a picture to fit a box without ever enlarging it, and turns the
 * shrunk copy for the rotate preview.
 */
#include "edit/PreviewSource.h"

#include "edit/Orientation.h"
#include "edit/PixelLayout.h"
#include "edit/Resample.h"

#include <algorithm>
#include <cmath>

namespace PreviewSource {

QSize fittedSize(QSize picture, QSize box)
{
    if (picture.isEmpty() || box.isEmpty())
        return QSize();
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    // The smaller ratio makes both sides fit: 4000×3000 in a 400×400 box uses 0.1 and gives
    // 400×300.
    const double k = std::min(double(box.width()) / picture.width(), double(box.height()) / picture.height());
    return QSize(std::max(1, int(std::lround(picture.width() * k))), std::max(1, int(std::lround(picture.height() * k))));
}

QImage reduced(const QImage& picture, QSize box)
{
    const QSize size = fittedSize(picture.size(), box);
    if (size.isEmpty())
        return QImage();
    // A picture that already fits is only widened, so it comes out in the same layouts a resized
    // one would.
    if (size == picture.size())
        return PixelLayout::expanded(picture);
    return Resample::resized(picture, size, ResampleFilter::Box);
}

QImage rotatedPreview(const QImage& reduced, double degreesCcw)
{
    return Orientation::rotated(reduced, degreesCcw);
}
}
