/*
 * Keeps a chain of reduced copies of a shared picture, each made by averaging 2×2 blocks of the
 * copy above it, and draws from the smallest copy still covering the target. SetPicture only works
 * out the level sizes. Level builds a copy on first use, and building one first builds every
 * larger one. Draw maps the exposed area back to source coordinates and converts only that part
 * when the chosen image's format needs converting.
 */
#include "PictureRenderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int SmallestLevel = 64;
constexpr int StripRows = 256;

inline quint32 Average4(quint32 a, quint32 b, quint32 c, quint32 d)
{
    // Red and blue are summed together in the two 16-bit halves of the word. Each half holds at
    // most 4 × 255 + 2, so no carry crosses between channels. For example, the values 10, 11, 12
    // and 13 give (46 + 2) >> 2 = 12.
    const quint32 rb = (((a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu) +
                         0x00020002u) >> 2) & 0x00FF00FFu;
    const quint32 ag = ((((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                         ((d >> 8) & 0x00FF00FFu) + 0x00020002u) >> 2) & 0x00FF00FFu;
    // Alpha and green were shifted down by 8 to sum the same way, and are shifted back up here.
    return rb | (ag << 8);
}

// Halves rows [dy0, dy1) of dst from src, both 32 bits per pixel.
void HalveRows(const QImage& src, QImage& dst, int dy0, int dy1)
{
    const int sw = src.width();
    const int sh = src.height();
    const int dw = dst.width();
    for (int dy = dy0; dy < dy1; ++dy) {
        // An odd last source row is paired with itself. A 5-row source halves to 3 rows, and row 2
        // averages source row 4 with itself.
        const int sy0 = std::min(2 * dy, sh - 1);
        const int sy1 = std::min(2 * dy + 1, sh - 1);
        const auto* r0 = reinterpret_cast<const quint32*>(src.constScanLine(sy0));
        const auto* r1 = reinterpret_cast<const quint32*>(src.constScanLine(sy1));
        auto* out = reinterpret_cast<quint32*>(dst.scanLine(dy));
        for (int dx = 0; dx < dw; ++dx) {
            const int sx0 = 2 * dx;
            // The last source column is paired with itself in the same way.
            const int sx1 = std::min(sx0 + 1, sw - 1);
            out[dx] = Average4(r0[sx0], r0[sx1], r1[sx0], r1[sx1]);
        }
    }
}
// The same for 8 or 24 bits per pixel, channel by channel.
void HalveBytes(const QImage& src, QImage& dst, int dy0, int dy1, int channels)
{
    const int sw = src.width();
    const int sh = src.height();
    const int dw = dst.width();
    for (int dy = dy0; dy < dy1; ++dy) {
        const uchar* r0 = src.constScanLine(std::min(2 * dy, sh - 1));
        const uchar* r1 = src.constScanLine(std::min(2 * dy + 1, sh - 1));
        uchar* out = dst.scanLine(dy);
        for (int dx = 0; dx < dw; ++dx) {
            const int a = 2 * dx * channels;
            const int b = std::min(2 * dx + 1, sw - 1) * channels;
            for (int k = 0; k < channels; ++k)
                out[dx * channels + k] = static_cast<uchar>((r0[a + k] + r0[b + k] + r1[a + k] + r1[b + k] + 2) >> 2);
        }
    }
}

void Halve(const QImage& src, QImage& dst, int dy0, int dy1)
{
    // Any other depth is handled byte by byte: 1 channel for Grayscale8, 3 for RGB888.
    if (src.depth() == 32)
        HalveRows(src, dst, dy0, dy1);
    else
        HalveBytes(src, dst, dy0, dy1, src.depth() / 8);
}
} // namespace

bool PictureRenderer::FastFormat(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

void PictureRenderer::SetPicture(const QImage& picture)
{
    // The same cache key means the same image data, so the built levels stay and only the shared
    // handle is replaced. A null picture always takes the reset path.
    if (!picture.isNull() && picture.cacheKey() == key_) {
        picture_ = picture;
        return;
    }
    picture_ = picture; // shares the pixels
    key_ = picture.cacheKey();
    levels_.clear();
    sizes_.clear();
    QSize s = picture.size();
    // Halves, rounding up, until both sides are at most 64. For example, 300 by 100 gives 150 by
    // 50, 75 by 25 and 38 by 13: three levels.
    while (!picture.isNull() && (s.width() > SmallestLevel || s.height() > SmallestLevel)) {
        s = QSize((s.width() + 1) / 2, (s.height() + 1) / 2);
        sizes_.push_back(s);
    }
    // Every slot starts as a null image; Level fills it on demand.
    levels_.resize(sizes_.size());
}

void PictureRenderer::Clear()
{
    picture_ = QImage();
    levels_.clear();
    sizes_.clear();
    key_ = 0;
}

qint64 PictureRenderer::ExtraBytes() const
{
    qint64 n = 0;
    for (const QImage& l : levels_)
        n += l.sizeInBytes();
    return n;
}

const QImage& PictureRenderer::Level(int i) const
{
    const size_t n = static_cast<size_t>(i);
    // at() throws for an index outside the chain.
    if (levels_.at(n).isNull())
        BuildLevel(n);
    return levels_[n];
}

void PictureRenderer::Prepare() const
{
    // Builds every level ahead of drawing.
    for (int i = 0; i < LevelCount(); ++i)
        Level(i);
}

QImage::Format PictureRenderer::LevelFormat(const QImage& picture)
{
    // A picture with alpha gets premultiplied levels, so transparent pixels add nothing to the
    // averages.
    if (picture.hasAlphaChannel())
        return QImage::Format_ARGB32_Premultiplied;
    if (picture.isGrayscale())
        return QImage::Format_Grayscale8;
    // Indexed pictures, including two-colour ones, become greyscale only when every table entry
    // has equal red, green and blue.
    if (picture.depth() <= 8 && !picture.colorTable().isEmpty()) {
        // Two-colour and palette pictures whose colours are all grey.
        bool grey = true;
        for (QRgb c : picture.colorTable())
            grey = grey && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
        if (grey)
            return QImage::Format_Grayscale8;
    }
    // Other pictures under 32 bits per pixel use 3 bytes per pixel.
    if (picture.depth() < 32)
        return QImage::Format_RGB888;
    return QImage::Format_RGB32;
}

void PictureRenderer::BuildLevel(size_t i) const
{
    // Reduced copies keep the picture's own bytes per pixel where that is
    // smaller than 32 bits, so together they stay a third of its size.
    const QImage::Format fmt = LevelFormat(picture_);
    QImage level(sizes_[i], fmt);
    if (level.isNull())
        return; // out of memory: the picture itself is drawn instead
    if (i > 0) {
        const QImage& prev = Level(static_cast<int>(i) - 1);
        // If the larger level could not be built, this one stays null too, and Draw falls back to
        // the picture.
        if (prev.isNull())
            return;
        Halve(prev, level, 0, level.height());
    } else if (picture_.format() == fmt) {
        Halve(picture_, level, 0, level.height());
    } else {
        // Straight from the picture, converting a strip at a time, so no
        // full-size copy ever exists.
        for (int dy = 0; dy < level.height(); dy += StripRows / 2) {
            const int rows = std::min(StripRows / 2, level.height() - dy);
            const int sy = 2 * dy;
            const int sh = std::min(2 * rows, picture_.height() - sy);
            const QImage strip = picture_.copy(0, sy, picture_.width(), sh).convertToFormat(fmt);
            QImage part(level.width(), rows, fmt);
            Halve(strip, part, 0, rows);
            for (int r = 0; r < rows; ++r)
                std::copy_n(part.constScanLine(r), static_cast<size_t>(level.bytesPerLine()), level.scanLine(dy + r));
        }
    }
    levels_[i] = level;
}

void PictureRenderer::Draw(QPainter& painter, const QRectF& target, const QRect& exposed) const
{
    if (picture_.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    const QRectF visible = target.intersected(QRectF(exposed));
    if (visible.isEmpty())
        return;
    // The ratio to the full picture only decides whether smoothing is used.
    const double scale = target.width() / picture_.width();

    // The smallest copy still at least as large as the target.
    int level = -1;
    // Level sizes only shrink, so the loop stops at the first level smaller than the target in
    // width or height. With widths 500, 250, 125 and 63 and a target 300 wide, level 0 is chosen.
    for (int i = 0; i < LevelCount(); ++i) {
        if (LevelSize(i).width() >= target.width() && LevelSize(i).height() >= target.height())
            level = i;
        else
            break;
    }
    const QImage* chosen = &picture_;
    // A level that failed to build leaves the full picture in use.
    if (level >= 0 && !Level(level).isNull())
        chosen = &Level(level);
    const QImage& src = *chosen;
    // Factors from target coordinates to coordinates in the chosen image.
    const double fx = src.width() / target.width();
    const double fy = src.height() / target.height();
    QRectF srcRect((visible.left() - target.left()) * fx, (visible.top() - target.top()) * fy,
                   visible.width() * fx, visible.height() * fy);

    painter.save();
    // Smoothing only when the picture is shown smaller than its natural size.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1.0);
    if (FastFormat(src.format())) {
        painter.drawImage(visible, src, srcRect);
    } else {
        // Convert only the part that shows (one pixel of margin for filtering).
        const QRect whole = srcRect.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(src.rect());
        const QImage part = src.copy(whole).convertToFormat(
            src.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // srcRect is shifted into the coordinates of the copied part.
        painter.drawImage(visible, part, srcRect.translated(-whole.topLeft()));
    }
    painter.restore();
}
