/*
 * Resizes pictures with separable filters in fixed-point arithmetic. tapsFor() turns a filter into
 * per-output-pixel weights along one axis. resized() builds these for both axes, then for each
 * output row blends source rows into one row of bytes and blends along that row, with the rows
 * split across threads. Pictures are widened first, so every pixel is 1, 3 or 4 whole bytes.
 */
#include "edit/Resample.h"

#include "edit/EditProgress.h"
#include "edit/Parallel.h"
#include "edit/PixelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Resample {
namespace {

// With 14 fraction bits a full weight of 16384 fits in int16_t.
constexpr int WeightBits = 14;
constexpr int WeightOne = 1 << WeightBits;

// For each output pixel, `count` weights for the source pixels from
// first[i] on. Weights are fixed point and sum to WeightOne.
struct Taps {
    int count = 0;
    std::vector<int> first;
    std::vector<int16_t> weights;
    const int16_t* at(int i) const { return weights.data() + size_t(i) * size_t(count); }
};

Taps tapsFor(int srcLen, int dstLen, ResampleFilter filter)
{
    // When shrinking, the kernel is stretched by 1/scale so it covers every source pixel; when
    // enlarging it keeps its width. Box at half size reaches 0.5 / 0.5 = 1 source pixel each side.
    const double scale = double(dstLen) / srcLen;
    const double fscale = std::min(1.0, scale);
    const double reach = support(filter) / fscale;
    std::vector<std::vector<double>> rows(static_cast<size_t>(dstLen));
    std::vector<int> first(static_cast<size_t>(dstLen));
    int count = 1;
    for (int i = 0; i < dstLen; ++i) {
        // Pixel centres map with a half-pixel offset: output 0 of a 2× reduction centres on source
        // 0.5, between pixels 0 and 1.
        const double centre = (i + 0.5) / scale - 0.5;
        const int lo = int(std::floor(centre - reach));
        const int hi = int(std::ceil(centre + reach));
        const int a = std::clamp(lo, 0, srcLen - 1);
        const int b = std::clamp(hi, 0, srcLen - 1);
        std::vector<double> w(size_t(b - a + 1), 0.0);
        double sum = 0;
        for (int j = lo; j <= hi; ++j) {
            const double v = kernel(filter, (j - centre) * fscale);
            w[size_t(std::clamp(j, 0, srcLen - 1) - a)] += v; // edges repeat the border pixel
            sum += v;
        }
        // When the weights cancel to 0, the nearest pixel takes the whole weight instead of
        // dividing by zero.
        if (sum == 0) {
            std::fill(w.begin(), w.end(), 0.0);
            w[size_t(std::clamp(int(std::lround(centre)), a, b) - a)] = 1.0;
            sum = 1.0;
        }
        // Drop zero weights at both ends.
        size_t s = 0, e = w.size();
        while (s + 1 < e && w[s] == 0)
            ++s;
        while (e - 1 > s && w[e - 1] == 0)
            --e;
        std::vector<double> kept(w.begin() + long(s), w.begin() + long(e));
        for (double& v : kept)
            v /= sum;
        first[size_t(i)] = a + int(s);
        // count ends as the widest row, so all rows share one stride in the weight table.
        count = std::max(count, int(kept.size()));
        rows[size_t(i)] = std::move(kept);
    }
    Taps t;
    // Never more taps than source pixels: with 3 source pixels, Lanczos3 gets at most 3.
    t.count = std::min(count, srcLen);
    t.first.resize(size_t(dstLen));
    t.weights.assign(size_t(dstLen) * size_t(t.count), 0);
    for (int i = 0; i < dstLen; ++i) {
        const std::vector<double>& w = rows[size_t(i)];
        // Keep all `count` taps inside the source.
        const int f = std::min(first[size_t(i)], srcLen - t.count);
        const int offset = first[size_t(i)] - f;
        t.first[size_t(i)] = f;
        int16_t* out = t.weights.data() + size_t(i) * size_t(t.count);
        int total = 0, biggest = offset;
        for (size_t k = 0; k < w.size(); ++k) {
            const int v = int(std::lround(w[k] * WeightOne));
            out[offset + int(k)] = int16_t(v);
            total += v;
            if (v > out[biggest])
                biggest = offset + int(k);
        }
        // Rounding can leave a row's sum off 16384; the difference goes to the largest weight so a
        // flat area keeps its value. Three weights of 1/3 each round to 5461, which totals 16383,
        // and the first one gets the missing 1.
        out[biggest] = int16_t(out[biggest] + (WeightOne - total));
    }
    return t;
}

inline uint8_t clampByte(int32_t v)
{
    // Adds a half, then shifts out the fraction bits to round; the clamp catches negative lobes
    // that push sums below 0 or above 255.
    v = (v + (WeightOne / 2)) >> WeightBits;
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Vertical pass: one source-width row of bytes from the rows around y.
void verticalRow(const QImage& src, const Taps& taps, int y, int32_t* acc, uint8_t* row, qsizetype n)
{
    // Output row y blends source rows first to first + count - 1; the first tap sets the
    // accumulator, and zero taps are skipped.
    const int16_t* w = taps.at(y);
    const int first = taps.first[size_t(y)];
    {
        const uint8_t* s = src.constScanLine(first);
        const int32_t w0 = w[0];
        for (qsizetype i = 0; i < n; ++i)
            acc[i] = w0 * s[i];
    }
    for (int k = 1; k < taps.count; ++k) {
        const int32_t wk = w[k];
        if (wk == 0)
            continue;
        const uint8_t* s = src.constScanLine(first + k);
        for (qsizetype i = 0; i < n; ++i)
            acc[i] += wk * s[i];
    }
    for (qsizetype i = 0; i < n; ++i)
        row[i] = clampByte(acc[i]);
}

template<int C>
void horizontalRow(const uint8_t* row, const Taps& taps, int dstW, uint8_t* out)
{
    const int count = taps.count;
    for (int x = 0; x < dstW; ++x) {
        const int16_t* w = taps.at(x);
        // Each of the C bytes of a pixel, alpha included, is blended on its own with the same
        // weights.
        const uint8_t* s = row + qsizetype(taps.first[size_t(x)]) * C;
        int32_t sum[C] = {};
        for (int k = 0; k < count; ++k) {
            const int32_t wk = w[k];
            for (int c = 0; c < C; ++c)
                sum[c] += wk * s[k * C + c];
        }
        for (int c = 0; c < C; ++c)
            out[qsizetype(x) * C + c] = clampByte(sum[c]);
    }
}
}

QStringList filterNames()
{
    return {QStringLiteral("Box"),         QStringLiteral("Bilinear"),    QStringLiteral("Bicubic"),
            QStringLiteral("B-Spline"),    QStringLiteral("Catmull-Rom"), QStringLiteral("Lanczos3")};
}

ResampleFilter filterAt(int index)
{
    // Indexes outside 0 to FilterCount - 1 fall back to Box; the others are cast to the enum, so
    // its value order decides the mapping.
    if (index < 0 || index >= FilterCount)
        return ResampleFilter::Box;
    return static_cast<ResampleFilter>(index);
}

double support(ResampleFilter filter)
{
    switch (filter) {
    case ResampleFilter::Box:
        return 0.5;
    case ResampleFilter::Bilinear:
        return 1.0;
    case ResampleFilter::Bicubic:
    case ResampleFilter::BSpline:
    case ResampleFilter::CatmullRom:
        return 2.0;
    case ResampleFilter::Lanczos3:
        return 3.0;
    }
    return 1.0;
}

double kernel(ResampleFilter filter, double x)
{
    x = std::abs(x);
    switch (filter) {
    case ResampleFilter::Box:
        return x <= 0.5 ? 1.0 : 0.0;
    case ResampleFilter::Bilinear:
        return x < 1.0 ? 1.0 - x : 0.0;
    case ResampleFilter::Bicubic: {
        // Mitchell-Netravali, B = C = 1/3.
        constexpr double b = 1.0 / 3.0, c = 1.0 / 3.0;
        if (x < 1.0)
            return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) / 6;
        if (x < 2.0)
            return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x + (8 * b + 24 * c)) /
                   6;
        return 0.0;
    }
    case ResampleFilter::BSpline:
        if (x < 1.0)
            return (4 + x * x * (-6 + 3 * x)) / 6;
        if (x < 2.0)
            return (2 - x) * (2 - x) * (2 - x) / 6;
        return 0.0;
    case ResampleFilter::CatmullRom:
        if (x < 1.0)
            return 0.5 * (2 + x * x * (-5 + 3 * x));
        if (x < 2.0)
            return 0.5 * (4 + x * (-8 + x * (5 - x)));
        return 0.0;
    case ResampleFilter::Lanczos3: {
        if (x >= 3.0)
            return 0.0;
        // sin(πx)/(πx) tends to 1 at 0; the threshold avoids dividing 0 by 0.
        if (x < 1e-12)
            return 1.0;
        const double px = M_PI * x;
        return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
    }
    }
    return 0.0;
}

QImage resized(const QImage& picture, QSize size, ResampleFilter filter, EditProgress* progress)
{
    if (picture.isNull() || size.width() <= 0 || size.height() <= 0)
        return QImage();
    const QImage src = PixelLayout::expanded(picture);
    if (src.isNull())
        return QImage();
    const int srcW = src.width(), srcH = src.height();
    const int dstW = size.width(), dstH = size.height();
    QImage dst = PixelLayout::sameLayout(src, dstW, dstH);
    if (dst.isNull())
        return dst;
    // The resolution scales with the pixel count so the physical size stays: 300 dots per metre
    // over 1000 pixels, resized to 500, becomes 150.
    dst.setDotsPerMeterX(int(std::lround(src.dotsPerMeterX() * double(dstW) / srcW)));
    dst.setDotsPerMeterY(int(std::lround(src.dotsPerMeterY() * double(dstH) / srcH)));
    const int c = PixelLayout::bytesPerPixel(src);
    const Taps across = tapsFor(srcW, dstW, filter);
    const Taps down = tapsFor(srcH, dstH, filter);
    // An axis that keeps its length skips its pass: rows are then read straight from the source or
    // copied as they are.
    const bool sameHeight = srcH == dstH;
    const bool sameWidth = srcW == dstW;
    const qsizetype n = qsizetype(srcW) * c;
    uchar* dstBits = dst.bits();
    const qsizetype dstStride = dst.bytesPerLine();
    if (progress)
        progress->start(dstH);
    // Down first, then across: the vertical pass runs along whole rows and
    // vectorises; no intermediate picture is kept.
    const bool ok = Parallel::forRange(
        dstH, 16,
        [&](qint64 begin, qint64 end) {
            // Each piece owns its scratch buffers; a failed allocation here throws, which makes
            // forRange return false and the result null.
            std::vector<int32_t> acc(sameHeight ? 0 : size_t(n));
            std::vector<uint8_t> row(sameHeight ? 0 : size_t(n));
            for (int y = int(begin); y < int(end); ++y) {
                const uint8_t* line = src.constScanLine(y);
                if (!sameHeight) {
                    verticalRow(src, down, y, acc.data(), row.data(), n);
                    line = row.data();
                }
                // Rows are addressed by the output's own stride, which includes line padding; when
                // widths match, n is exactly dstW times c bytes.
                uint8_t* out = dstBits + y * dstStride;
                if (sameWidth)
                    std::memcpy(out, line, size_t(n));
                else if (c == 1)
                    horizontalRow<1>(line, across, dstW, out);
                else if (c == 3)
                    horizontalRow<3>(line, across, dstW, out);
                else
                    horizontalRow<4>(line, across, dstW, out);
            }
        },
        progress);
    // After a failed piece some rows were never filled, so the picture is dropped.
    return ok ? dst : QImage();
}
}
