/*
 * Draws a picture at any zoom: reductions are area-averaged from a chain of half-size copies, and
 * enlargements are drawn without smoothing. setPicture plans the chain's sizes, and level() builds
 * each copy on first use from the one before. draw picks the smallest copy still at least as large
 * as the target. drawReduced keeps the last averaged image in m_reduced, so repaints and
 * whole-pixel scrolls reuse it and only newly exposed bands are averaged.
 */
#include "view/models/PictureRenderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {
// Halving stops once both sides are at most this many pixels.
constexpr int SmallestLevel = 64;
// Source rows converted per strip when the first copy needs a format change; each strip yields
// half as many output rows.
constexpr int StripRows = 256;

// Rounded mean of four 32-bit pixels, two channels at a time: the 0x00FF00FF mask puts bytes 0 and
// 2 in separate 16-bit lanes, where four bytes plus the rounding 2 reach at most 1022 and never
// spill into the next lane.
inline quint32 average4(quint32 a, quint32 b, quint32 c, quint32 d)
{
    const quint32 rb = (((a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu) +
                         0x00020002u) >> 2) & 0x00FF00FFu;
    const quint32 ag = ((((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                         ((d >> 8) & 0x00FF00FFu) + 0x00020002u) >> 2) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// Halves rows [dy0, dy1) of dst from src, both 32 bits per pixel.
void halveRows(const QImage& src, QImage& dst, int dy0, int dy1)
{
    const int sw = src.width();
    const int sh = src.height();
    const int dw = dst.width();
    for (int dy = dy0; dy < dy1; ++dy) {
        // Odd heights repeat the last row; e.g. a 5-row source gives 3 rows, the last averaging
        // row 4 with itself, and the last column repeats the same way for odd widths.
        const int sy0 = std::min(2 * dy, sh - 1);
        const int sy1 = std::min(2 * dy + 1, sh - 1);
        const auto* r0 = reinterpret_cast<const quint32*>(src.constScanLine(sy0));
        const auto* r1 = reinterpret_cast<const quint32*>(src.constScanLine(sy1));
        auto* out = reinterpret_cast<quint32*>(dst.scanLine(dy));
        for (int dx = 0; dx < dw; ++dx) {
            const int sx0 = 2 * dx;
            const int sx1 = std::min(sx0 + 1, sw - 1);
            out[dx] = average4(r0[sx0], r0[sx1], r1[sx0], r1[sx1]);
        }
    }
}
// The same for 8 or 24 bits per pixel, channel by channel.
void halveBytes(const QImage& src, QImage& dst, int dy0, int dy1, int channels)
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

void halve(const QImage& src, QImage& dst, int dy0, int dy1)
{
    // Level formats are 8, 24 or 32 bits deep, so depth / 8 gives 1 or 3 channels here.
    if (src.depth() == 32)
        halveRows(src, dst, dy0, dy1);
    else
        halveBytes(src, dst, dy0, dy1, src.depth() / 8);
}
} // namespace

// draw passes these two formats to QPainter as they are and converts any other, only the part that
// shows.
bool PictureRenderer::fastFormat(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

void PictureRenderer::setPicture(const QImage& picture)
{
    // Same non-null image data as before: the new handle is kept, but the built levels and the
    // cached reduction stay valid.
    if (!picture.isNull() && picture.cacheKey() == m_key) {
        m_picture = picture;
        return;
    }
    m_picture = picture; // shares the pixels
    m_key = picture.cacheKey();
    // A new picture drops every derived image and recomputes the chain of sizes.
    m_reduced = Reduced();
    m_levels.clear();
    m_sizes.clear();
    QSize s = picture.size();
    // Each size is the previous one halved, rounding up, until both sides are at most
    // SmallestLevel; e.g. 300x200 gives 150x100, 75x50 and 38x25, three levels. A null picture
    // gets none.
    while (!picture.isNull() && (s.width() > SmallestLevel || s.height() > SmallestLevel)) {
        s = QSize((s.width() + 1) / 2, (s.height() + 1) / 2);
        m_sizes.push_back(s);
    }
    m_levels.resize(m_sizes.size());
}

void PictureRenderer::clear()
{
    m_reduced = Reduced();
    m_picture = QImage();
    m_levels.clear();
    m_sizes.clear();
    m_key = 0;
}

qint64 PictureRenderer::extraBytes() const
{
    // Counts only the levels built so far; unbuilt slots are null and add nothing.
    qint64 n = 0;
    for (const QImage& l : m_levels)
        n += l.sizeInBytes();
    return n;
}

const QImage& PictureRenderer::level(int i) const
{
    // A null slot means the level is not built yet or its build failed, and the build is retried
    // on the next call; building level i first builds level i-1 through buildLevel.
    const size_t n = static_cast<size_t>(i);
    if (m_levels.at(n).isNull())
        buildLevel(n);
    return m_levels[n];
}

void PictureRenderer::prepare() const
{
    for (int i = 0; i < levelCount(); ++i)
        level(i);
}

QImage::Format PictureRenderer::levelFormat(const QImage& picture)
{
    // Alpha keeps premultiplied 32-bit pixels, which average32 and draw handle directly.
    if (picture.hasAlphaChannel())
        return QImage::Format_ARGB32_Premultiplied;
    if (picture.isGrayscale())
        return QImage::Format_Grayscale8;
    // A palette of only greys converts to 8-bit grey without losing colour.
    if (picture.depth() <= 8 && !picture.colorTable().isEmpty()) {
        // Two-colour and palette pictures whose colours are all grey.
        bool grey = true;
        for (QRgb c : picture.colorTable())
            grey = grey && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
        if (grey)
            return QImage::Format_Grayscale8;
    }
    // Other pictures under 32 bits, such as palettes with colour, become 3 bytes per pixel.
    if (picture.depth() < 32)
        return QImage::Format_RGB888;
    return QImage::Format_RGB32;
}

void PictureRenderer::buildLevel(size_t i) const
{
    // Reduced copies keep the picture's own bytes per pixel where that is
    // smaller than 32 bits, so together they stay a third of its size.
    const QImage::Format fmt = levelFormat(m_picture);
    QImage level(m_sizes[i], fmt);
    if (level.isNull())
        return; // out of memory: the picture itself is drawn instead
    // Level i > 0 halves level i-1, which is built first if needed; a failed predecessor leaves
    // this slot null too.
    if (i > 0) {
        const QImage& prev = this->level(static_cast<int>(i) - 1);
        if (prev.isNull())
            return;
        halve(prev, level, 0, level.height());
    } else if (m_picture.format() == fmt) {
        halve(m_picture, level, 0, level.height());
    } else {
        // Straight from the picture, converting a strip at a time, so no
        // full-size copy ever exists.
        for (int dy = 0; dy < level.height(); dy += StripRows / 2) {
            // Worked case: a 301-row picture gives a 151-row level. The second strip starts at dy
            // 128 with 23 rows and reads the 45 source rows 256 to 300, and halve repeats the last
            // of them.
            const int rows = std::min(StripRows / 2, level.height() - dy);
            const int sy = 2 * dy;
            const int sh = std::min(2 * rows, m_picture.height() - sy);
            const QImage strip = m_picture.copy(0, sy, m_picture.width(), sh).convertToFormat(fmt);
            // part has the level's width and format, so its lines are as long as the level's and
            // copy over byte for byte.
            QImage part(level.width(), rows, fmt);
            halve(strip, part, 0, rows);
            for (int r = 0; r < rows; ++r)
                std::copy_n(part.constScanLine(r), static_cast<size_t>(level.bytesPerLine()), level.scanLine(dy + r));
        }
    }
    // The early returns above leave the slot null, and draw then uses the picture itself.
    m_levels[i] = level;
}

void PictureRenderer::draw(QPainter& painter, const QRectF& target, const QRect& exposed) const
{
    if (m_picture.isNull() || target.width() <= 0 || target.height() <= 0)
        return;
    const QRectF visible = target.intersected(QRectF(exposed));
    if (visible.isEmpty())
        return;
    // Horizontal scale only: below 1 the picture is reduced, otherwise it is drawn at or above
    // full size.
    const double scale = target.width() / m_picture.width();

    // The smallest copy still at least as large as the target.
    int level = -1;
    // Level sizes shrink with the index, so the loop stops at the first that is too small; e.g.
    // 300x200 drawn at 100x70 takes level 0 (150x100), because level 1 (75x50) is smaller.
    for (int i = 0; i < levelCount(); ++i) {
        if (levelSize(i).width() >= target.width() && levelSize(i).height() >= target.height())
            level = i;
        else
            break;
    }
    const QImage* chosen = &m_picture;
    if (level >= 0 && !this->level(level).isNull())
        chosen = &this->level(level);
    const QImage& src = *chosen;
    if (scale < 1.0) {
        drawReduced(painter, src, target, visible);
        return;
    }
    // Factors from target to source pixels map the visible rectangle into the chosen image's
    // coordinates.
    const double fx = src.width() / target.width();
    const double fy = src.height() / target.height();
    QRectF srcRect((visible.left() - target.left()) * fx, (visible.top() - target.top()) * fy,
                   visible.width() * fx, visible.height() * fy);

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (fastFormat(src.format())) {
        painter.drawImage(visible, src, srcRect);
    } else {
        // Convert only the part that shows (one pixel of margin for filtering).
        const QRect whole = srcRect.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(src.rect());
        const QImage part = src.copy(whole).convertToFormat(
            src.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // The source rectangle is shifted by the copy's corner so it addresses the same pixels
        // within part.
        painter.drawImage(visible, part, srcRect.translated(-whole.topLeft()));
    }
    painter.restore();
}

namespace {
// Fixed-point weights of one axis: output pixel i takes the source pixels
// first[i] .. first[i] + count[i] - 1 with weights summing to WeightOne.
constexpr int WeightBits = 12;
constexpr quint32 WeightOne = 1u << WeightBits;

// Filter taps for one axis: for each output pixel a run of source indices with fixed-point
// weights, plus the span of source pixels used overall.
struct AxisTaps {
    std::vector<int> first, count;
    std::vector<quint32> weights; // count[i] entries per pixel, in order
    std::vector<size_t> offset;   // where pixel i's weights start
    int lowest = 0, highest = -1; // source range used
};

// Output pixels [from, to) of an axis laid over the source `size` pixels
// from `origin` with `perPixel` source pixels to one output pixel.
AxisTaps taps(int from, int to, double origin, double perPixel, int size)
{
    AxisTaps t;
    const size_t n = static_cast<size_t>(std::max(0, to - from));
    t.first.resize(n);
    t.count.resize(n);
    t.offset.resize(n);
    // lowest starts at size and highest at -1, so an axis with no output pixels keeps highest
    // below lowest.
    t.lowest = size;
    std::vector<double> w;
    for (size_t i = 0; i < n; ++i) {
        // Output pixel i covers the source span [s0, s1), clamped to the picture; e.g. with
        // perPixel 2.5 and origin 0, pixel 0 covers 0 to 2.5, so k0 = 0 and k1 = 3.
        const double s0 = std::clamp((from + double(i) - origin) * perPixel, 0.0, double(size));
        const double s1 = std::clamp((from + double(i) + 1 - origin) * perPixel, 0.0, double(size));
        int k0 = std::min(static_cast<int>(std::floor(s0)), size - 1);
        int k1 = std::max(static_cast<int>(std::ceil(s1)), k0 + 1);
        k1 = std::min(k1, size);
        w.clear();
        double total = 0;
        for (int k = k0; k < k1; ++k) {
            // Each tap weighs its overlap with the span: 1, 1 and 0.5 in the example, 2.5 in
            // total.
            const double c = std::min(double(k + 1), s1) - std::max(double(k), s0);
            w.push_back(std::max(0.0, c));
            total += w.back();
        }
        if (!(total > 0)) { // an edge pixel the picture only touches
            w.assign(w.size(), 0.0);
            w[0] = total = 1;
        }
        t.first[i] = k0;
        t.count[i] = k1 - k0;
        t.offset[i] = t.weights.size();
        quint32 sum = 0;
        size_t largest = t.weights.size();
        for (size_t j = 0; j < w.size(); ++j) {
            // Scaled to 4096 and rounded: 1638, 1638 and 819 in the example, summing to 4095.
            const quint32 q = static_cast<quint32>(std::lround(w[j] / total * WeightOne));
            t.weights.push_back(q);
            sum += q;
            if (q > t.weights[largest])
                largest = t.weights.size() - 1;
        }
        // The rounding error, positive or negative, goes to the first largest weight: the
        // example's first 1638 becomes 1639.
        t.weights[largest] += WeightOne - sum; // exactly one in all
        t.lowest = std::min(t.lowest, k0);
        t.highest = std::max(t.highest, k1 - 1);
    }
    return t;
}

// Output rows [y0, y1) of `out` (its pixels start at `bits`, a row every
// `stride` bytes) from `src`.
template <int Channels>
void average(const QImage& src, const AxisTaps& tx, const AxisTaps& ty, uchar* bits, qsizetype stride, int outW,
             int y0, int y1)
{
    const size_t rowLen = static_cast<size_t>(outW) * Channels;
    // Source rows averaged across, kept while the next output rows need them.
    int ringSize = 1;
    for (int c : ty.count)
        ringSize = std::max(ringSize, c);
    // A ring as deep as the most taps any output row uses. One output row's source rows are
    // consecutive, so they land in different slots and none evicts another while they are
    // gathered.
    std::vector<std::vector<quint32>> ring(static_cast<size_t>(ringSize), std::vector<quint32>(rowLen));
    std::vector<int> ringRow(static_cast<size_t>(ringSize), -1);
    // Returns source row k averaged across, computing it only when its slot holds another row, so
    // neighbouring output rows share the work.
    auto across = [&](int k) -> const quint32* {
        const size_t slot = static_cast<size_t>(k % ringSize);
        std::vector<quint32>& row = ring[slot];
        if (ringRow[slot] != k) {
            const uchar* line = src.constScanLine(k);
            for (int i = 0; i < outW; ++i) {
                const quint32* w = &tx.weights[tx.offset[size_t(i)]];
                const uchar* p = line + static_cast<size_t>(tx.first[size_t(i)]) * Channels;
                quint32 acc[Channels] = {};
                for (int j = 0; j < tx.count[size_t(i)]; ++j, p += Channels)
                    for (int c = 0; c < Channels; ++c)
                        acc[c] += w[j] * p[c];
                // Weights summing to 4096 times values up to 255 take 20 bits; dropping 4 leaves
                // the value times 256.
                for (int c = 0; c < Channels; ++c)
                    row[size_t(i) * Channels + c] = acc[c] >> 4; // value x 256
            }
            ringRow[slot] = k;
        }
        return row.data();
    };
    std::vector<const quint32*> rows;
    for (int y = y0; y < y1; ++y) {
        const size_t yi = static_cast<size_t>(y);
        const quint32* w = &ty.weights[ty.offset[yi]];
        rows.clear();
        for (int j = 0; j < ty.count[yi]; ++j)
            rows.push_back(across(ty.first[yi] + j));
        // Rows are written by absolute index, so calls with disjoint y ranges touch disjoint
        // memory.
        uchar* dst = bits + y * stride;
        for (size_t i = 0; i < rowLen; ++i) {
            quint32 acc = 0;
            for (size_t j = 0; j < rows.size(); ++j)
                acc += w[j] * rows[j][i];
            // The sum is the value times 4096 x 256, under 2^28; adding half of 2^20 and shifting
            // by 20 rounds it to the nearest byte.
            dst[i] = static_cast<uchar>((acc + (1u << (WeightBits + 7))) >> (WeightBits + 8));
        }
    }
}
// The same for 32-bit pixels, the four channels carried side by side in
// 16-bit lanes of one 64-bit number (weights of 8 bits keep each lane
// below 65536), two lanes of 32 bits each for the rows.
void average32(const QImage& src, const AxisTaps& tx, const AxisTaps& ty, uchar* bits, qsizetype stride, int outW,
               int y0, int y1)
{
    constexpr int Shift = WeightBits - 8;
    // Moves a pixel's four bytes to bits 0, 16, 32 and 48, one per 16-bit lane.
    auto spread = [](quint32 p) -> quint64 {
        return (quint64(p & 0xFFu)) | (quint64(p & 0xFF00u) << 8) | (quint64(p & 0xFF0000u) << 16) |
               (quint64(p & 0xFF000000u) << 24);
    };
    // Weights of 8 bits, still one in all.
    auto narrow = [](const AxisTaps& t) {
        std::vector<quint32> w(t.weights.size());
        for (size_t i = 0; i < t.first.size(); ++i) {
            quint32 sum = 0;
            size_t largest = t.offset[i];
            for (int j = 0; j < t.count[i]; ++j) {
                const size_t k = t.offset[i] + size_t(j);
                // Each 12-bit weight is rounded to 8 bits as (w + 8) >> 4, and the difference from
                // 256 again goes to the largest.
                w[k] = (t.weights[k] + (1u << (Shift - 1))) >> Shift;
                sum += w[k];
                if (w[k] > w[largest])
                    largest = k;
            }
            w[largest] += 256 - sum;
        }
        return w;
    };
    const std::vector<quint32> wx = narrow(tx), wy = narrow(ty);
    int ringSize = 1;
    for (int c : ty.count)
        ringSize = std::max(ringSize, c);
    std::vector<std::vector<quint64>> ring(static_cast<size_t>(ringSize), std::vector<quint64>(size_t(outW)));
    std::vector<int> ringRow(static_cast<size_t>(ringSize), -1);
    auto across = [&](int k) -> const quint64* {
        const size_t slot = static_cast<size_t>(k % ringSize);
        std::vector<quint64>& row = ring[slot];
        if (ringRow[slot] != k) {
            const auto* line = reinterpret_cast<const quint32*>(src.constScanLine(k));
            for (int i = 0; i < outW; ++i) {
                const size_t ii = size_t(i);
                const quint32* w = &wx[tx.offset[ii]];
                const quint32* p = line + tx.first[ii];
                quint64 acc = 0;
                for (int j = 0; j < tx.count[ii]; ++j)
                    acc += w[j] * spread(p[j]);
                row[ii] = acc; // each lane the value x 256
            }
            ringRow[slot] = k;
        }
        return row.data();
    };
    // Selects lanes 0 and 2; shifting by 16 first selects lanes 1 and 3, so each channel gets 32
    // bits for the vertical sum, where 256 x 65280 still fits.
    constexpr quint64 Lanes = 0x0000FFFF0000FFFFull;
    std::vector<const quint64*> rows;
    for (int y = y0; y < y1; ++y) {
        const size_t yi = static_cast<size_t>(y);
        const quint32* w = &wy[ty.offset[yi]];
        rows.clear();
        for (int j = 0; j < ty.count[yi]; ++j)
            rows.push_back(across(ty.first[yi] + j));
        auto* dst = reinterpret_cast<quint32*>(bits + y * stride);
        for (int i = 0; i < outW; ++i) {
            quint64 even = 0, odd = 0;
            for (size_t j = 0; j < rows.size(); ++j) {
                const quint64 h = rows[j][i];
                even += w[j] * (h & Lanes);
                odd += w[j] * ((h >> 16) & Lanes);
            }
            // Lanes hold the value x 65536: round and take the top byte of each.
            even += 0x0000800000008000ull;
            odd += 0x0000800000008000ull;
            // Bits 16 to 23 of each 32-bit lane hold the rounded byte; even yields channels 0 and
            // 2, odd yields 1 and 3, each moved back to its own byte.
            dst[i] = quint32((even >> 16) & 0xFF) | quint32((odd >> 8) & 0xFF00) | quint32((even >> 32) & 0xFF0000) |
                     quint32((odd >> 24) & 0xFF000000);
        }
    }
}
} // namespace

QImage PictureRenderer::areaAverage(const QImage& source, const QRectF& target, const QRect& out)
{
    // Result pixel (x, y) is device pixel out.topLeft() + (x, y) of the source laid over target;
    // null on empty input or failed allocation.
    if (source.isNull() || out.isEmpty() || !(target.width() > 0) || !(target.height() > 0))
        return QImage();
    const double fx = source.width() / target.width();
    const double fy = source.height() / target.height();
    // right() + 1 and bottom() + 1 turn QRect's inclusive edges into exclusive ends.
    const AxisTaps tx = taps(out.left(), out.right() + 1, target.left(), fx, source.width());
    const AxisTaps ty = taps(out.top(), out.bottom() + 1, target.top(), fy, source.height());
    if (tx.highest < tx.lowest || ty.highest < ty.lowest)
        return QImage();

    // Formats averaged byte by byte as they are; others converted, only the
    // part that is read.
    QImage src = source;
    AxisTaps ax = tx, ay = ty;
    const QImage::Format f = source.format();
    const bool direct = f == QImage::Format_Grayscale8 || f == QImage::Format_RGB888 || f == QImage::Format_RGB32 ||
                        f == QImage::Format_ARGB32_Premultiplied;
    if (!direct) {
        // Only the span of source pixels the taps read is converted, and the taps' first indices
        // move to the copy's origin.
        const QRect part(tx.lowest, ty.lowest, tx.highest - tx.lowest + 1, ty.highest - ty.lowest + 1);
        src = source.copy(part).convertToFormat(levelFormat(source));
        if (src.isNull())
            return QImage();
        for (int& k : ax.first)
            k -= part.left();
        for (int& k : ay.first)
            k -= part.top();
    }
    QImage result(out.size(), src.format());
    if (result.isNull())
        return QImage();
    uchar* bits = result.bits(); // detached here, once, before any worker writes
    const qsizetype stride = result.bytesPerLine();
    const int outW = result.width();
    // Each call builds its own rings inside average, so the two halves share only the taps and the
    // source, which they only read.
    auto rows = [&](int y0, int y1) {
        switch (src.depth()) {
        case 8: average<1>(src, ax, ay, bits, stride, outW, y0, y1); break;
        case 24: average<3>(src, ax, ay, bits, stride, outW, y0, y1); break;
        default: average32(src, ax, ay, bits, stride, outW, y0, y1); break;
        }
    };
    // A large part is shared between two threads, top half and bottom half.
    const int h = result.height();
    // For instance a 500x400 result reaches the 200000-pixel threshold, provided the machine
    // reports more than one hardware thread.
    if (qint64(outW) * h >= 200000 && h >= 2 && std::thread::hardware_concurrency() > 1) {
        std::thread bottom(rows, h / 2, h);
        rows(0, h / 2);
        bottom.join();
    } else {
        rows(0, h);
    }
    return result;
}

void PictureRenderer::drawReduced(QPainter& painter, const QImage& src, const QRectF& laid,
                                  const QRectF& visible) const
{
    // Reduced pictures sit on whole pixels, so that scrolling moves the
    // averaged pixels as they are and only the strip coming into view is new.
    const QRectF target(std::round(laid.left()), std::round(laid.top()), laid.width(), laid.height());
    const QRect need = visible.translated(target.topLeft() - laid.topLeft()).toAlignedRect().intersected(
        target.toAlignedRect());
    // The cache is keyed by the image it was averaged from and that image's data, so a new picture
    // or a rebuilt level invalidates it.
    const bool sameSource = m_reduced.source == &src && m_reduced.sourceKey == src.cacheKey() &&
                            !m_reduced.image.isNull();
    if (!(sameSource && m_reduced.target == target && m_reduced.pixels.contains(need))) {
        // Average all of the target the device shows, so the next partial
        // repaints (the overlays) cost a copy only.
        QRect area = need;
        // Only under an identity transform do device and target coordinates agree, so only then
        // does the area grow to the device's whole view of the target.
        if (const QPaintDevice* d = painter.device())
            if (painter.transform().isIdentity())
                area = area.united(target.intersected(QRectF(0, 0, d->width(), d->height())).toAlignedRect());
        QImage image;
        if (sameSource && m_reduced.target.size() == target.size()) {
            // Moved by whole pixels: keep what still shows, average the rest.
            const QPoint shift = (target.topLeft() - m_reduced.target.topLeft()).toPoint();
            // kept is the part of the old pixels, moved by shift, that still lies in the new area;
            // e.g. a target moved up 10 pixels gives shift (0, -10), leaving only the bottom 10
            // rows to average.
            const QRect kept = m_reduced.pixels.translated(shift).intersected(area);
            if (!kept.isEmpty()) {
                image = QImage(area.size(), m_reduced.image.format());
                QPainter p(&image);
                // Source mode copies the kept pixels as they are, alpha included, into the new
                // image.
                p.setCompositionMode(QPainter::CompositionMode_Source);
                p.drawImage(kept.topLeft() - area.topLeft(), m_reduced.image,
                            kept.translated(-shift - m_reduced.pixels.topLeft()));
                // The top and bottom bands span the full width and the side bands only kept's
                // rows, so the four never overlap; a band whose end comes before its start is
                // empty and skipped.
                const QRect bands[] = {
                    QRect(QPoint(area.left(), area.top()), QPoint(area.right(), kept.top() - 1)),
                    QRect(QPoint(area.left(), kept.bottom() + 1), QPoint(area.right(), area.bottom())),
                    QRect(QPoint(area.left(), kept.top()), QPoint(kept.left() - 1, kept.bottom())),
                    QRect(QPoint(kept.right() + 1, kept.top()), QPoint(area.right(), kept.bottom())),
                };
                for (const QRect& band : bands)
                    if (!band.isEmpty())
                        p.drawImage(band.topLeft() - area.topLeft(), areaAverage(src, target, band));
            }
        }
        if (image.isNull())
            image = areaAverage(src, target, area);
        m_reduced.image = image;
        m_reduced.source = &src;
        m_reduced.sourceKey = src.cacheKey();
        m_reduced.target = target;
        // A failed average records no pixels, so the next draw tries again.
        m_reduced.pixels = image.isNull() ? QRect() : area;
    }
    if (m_reduced.image.isNull() || need.isEmpty())
        return;
    painter.drawImage(need.topLeft(), m_reduced.image, need.translated(-m_reduced.pixels.topLeft()));
}
