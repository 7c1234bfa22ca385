/*
 * Recognises Windows and enhanced metafiles by their opening bytes and rasterises them onto white
 * RGB32 pictures. WMF goes through libwmf's gd backend at 96 dpi, and its pixels are blended over
 * white by hand. EMF is converted to SVG text by emf2svg and painted with QSvgRenderer at the
 * SVG's default size. Both check the size with MemoryBudget before allocating the picture, and
 * report failure as a null image with a sentence in *error, or with *tooLarge set.
 */
#include "formats/Metafile.h"

#include "formats/MemoryBudget.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
#include <cstring>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <vector>

namespace Metafile {

bool isWmf(const QByteArray& b)
{
    if (b.size() >= 4 && quint8(b[0]) == 0xD7 && quint8(b[1]) == 0xCD && quint8(b[2]) == 0xC6 && quint8(b[3]) == 0x9A)
        return true; // placeable header
    // Without the placeable signature, the standard header needs at least 18 bytes and fixed
    // values in its first four.
    return b.size() >= 18 && (b[0] == 1 || b[0] == 2) && b[1] == 0 && b[2] == 9 && b[3] == 0;
}

bool isEmf(const QByteArray& b)
{
    // Needs at least 88 bytes, a first record type of 1 and the " EMF" signature at offset 40.
    return b.size() >= 88 && b[0] == 1 && b[1] == 0 && b[2] == 0 && b[3] == 0 && b.mid(40, 4) == " EMF";
}

// libwmf draws into a gd picture, laid on white here.
QImage renderWmf(const QByteArray& bytes, QString* error, bool* tooLarge)
{
    auto fail = [&](const char* why) {
        if (error)
            *error = QString::fromLatin1(why);
        return QImage();
    };
    wmfAPI* api = nullptr;
    wmfAPI_Options opts;
    std::memset(&opts, 0, sizeof opts);
    opts.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    // A failed create may still leave an api allocated, so it is destroyed before returning.
    if (wmf_api_create(&api, flags, &opts) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return fail("The metafile reader could not be started.");
    }
    // libwmf reads from this writable copy of the bytes, which lives until wmf_mem_close below.
    std::vector<unsigned char> data(bytes.begin(), bytes.end());
    QImage out;
    const char* why = nullptr;
    // Each failure sets why and breaks out of this single-pass loop, so the close and destroy
    // below run on every path.
    do {
        if (wmf_mem_open(api, data.data(), long(data.size())) != wmf_E_None) {
            why = "The metafile cannot be opened.";
            break;
        }
        wmfD_Rect bbox{};
        if (wmf_scan(api, 0, &bbox) != wmf_E_None) {
            why = "The metafile is damaged.";
            break;
        }
        unsigned int w = 0, h = 0;
        if (wmf_display_size(api, &w, &h, 96, 96) != wmf_E_None || w == 0 || h == 0) {
            why = "The metafile has no size.";
            break;
        }
        // 8 bytes per pixel, because gd's int buffer and the RGB32 copy are held at the same time.
        if (!MemoryBudget::fits(w, h, 8.0)) {
            if (tooLarge)
                *tooLarge = true;
            why = "The metafile is too large.";
            break;
        }
        wmf_gd_t* dd = WMF_GD_GetData(api);
        dd->type = wmf_gd_image;
        dd->bbox = bbox;
        dd->width = w;
        dd->height = h;
        if (wmf_play(api, 0, &bbox) != wmf_E_None || !dd->gd_image) {
            why = "The metafile is damaged.";
            break;
        }
        const int* px = wmf_gd_image_pixels(dd->gd_image);
        if (!px) {
            why = "The metafile could not be drawn.";
            break;
        }
        out = QImage(int(w), int(h), QImage::Format_RGB32);
        if (out.isNull()) {
            why = "Not enough memory to draw the metafile.";
            break;
        }
        // gd keeps 7 bits of transparency (0 = opaque); lay it on white.
        for (unsigned y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(int(y)));
            for (unsigned x = 0; x < w; ++x) {
                // gd's pixels are row-major, one int each, with w ints per row.
                const unsigned c = unsigned(px[size_t(y) * w + x]);
                const int t = int((c >> 24) & 0x7F);
                // Blends toward white by transparency: t = 0 keeps v, t = 127 gives 255, and t =
                // 64 with v = 0 gives 16320 / 127 = 128.
                auto mix = [t](int v) { return (v * (127 - t) + 255 * t) / 127; };
                row[x] = qRgb(mix(int((c >> 16) & 0xFF)), mix(int((c >> 8) & 0xFF)), mix(int(c & 0xFF)));
            }
        }
    } while (false);
    wmf_mem_close(api);
    wmf_api_destroy(api);
    if (why)
        return fail(why);
    return out;
}

QImage renderEmf(const QByteArray& bytes, QString* error, bool* tooLarge)
{
    generatorOptions opts{};
    char ns[] = "";
    opts.nameSpace = ns;
    opts.verbose = false;
    opts.emfplus = true;
    opts.svgDelimiter = true;
    QByteArray data = bytes;
    char* svg = nullptr;
    size_t svgLength = 0;
    // emf2svg allocates the SVG text, and it is released with free on both the failure and the
    // success path.
    const int ok = emf2svg(data.data(), size_t(data.size()), &svg, &svgLength, &opts);
    if (!ok || !svg) {
        free(svg);
        if (error)
            *error = QStringLiteral("The metafile is damaged.");
        return {};
    }
    QSvgRenderer renderer(QByteArray(svg, qsizetype(svgLength)));
    free(svg);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty()) {
        if (error)
            *error = QStringLiteral("The metafile could not be drawn.");
        return {};
    }
    // 4 bytes per pixel, for the RGB32 picture alone, since the SVG is painted straight into it.
    if (!MemoryBudget::fits(size.width(), size.height(), 4.0)) {
        if (tooLarge)
            *tooLarge = true;
        return {};
    }
    QImage img(size, QImage::Format_RGB32);
    if (img.isNull()) {
        if (tooLarge)
            *tooLarge = true;
        return {};
    }
    // The fill gives a white ground under the transparent parts of the drawing.
    img.fill(Qt::white);
    QPainter p(&img);
    renderer.render(&p);
    return img;
}
} // namespace Metafile
