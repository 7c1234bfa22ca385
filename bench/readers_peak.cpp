// Opening speed and peak memory of the picture readers against the bare
// decoders. One measurement per process, so the peak resident size
// (getrusage) belongs to that one decode.
//   readers_peak make DIR SIZE     writes DIR/bench.tif, .png, .jpg (SIZE x SIZE, colour)
//   readers_peak bare-fi FILE      FreeImage_Load alone
//   readers_peak bare-qt FILE      QImageReader::read alone
//   readers_peak mosarq FILE       the standard reader registry (what the window does)
// Prints: seconds peak_kib width height cpu_seconds (decode only)
#include "formats/ImageCodec.h"
#include "formats/PictureReaderRegistry.h"

#include <FreeImage.h>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <cstdio>
#include <sys/resource.h>

static long peakKib()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Processor time of this process: steadier than the clock on a busy machine.
static double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args[1], path = args[2];
    if (mode == "make") {
        const int n = args.size() > 3 ? args[3].toInt() : 10000;
        QImage img(n, n, QImage::Format_RGB888);
        for (int y = 0; y < n; ++y) {
            uchar* row = img.scanLine(y);
            for (int x = 0; x < n; ++x) {
                // Smooth shapes plus a little noise, like a scanned drawing.
                const unsigned h = unsigned(x * 2654435761u ^ y * 40503u) >> 28;
                row[3 * x] = uchar((x / 7 + h) & 255);
                row[3 * x + 1] = uchar((y / 5 + h) & 255);
                row[3 * x + 2] = uchar(((x + y) / 11) & 255);
            }
        }
        QString error;
        bool ok = ImageCodec::saveByExtension(img, path + "/bench.tif", &error)
            && ImageCodec::saveByExtension(img, path + "/bench.png", &error);
        QImageWriter jpg(path + "/bench.jpg", "jpeg");
        jpg.setQuality(90);
        ok = ok && jpg.write(img);
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return ok ? 0 : 1;
    }
    const double cpu0 = cpuSeconds();
    QElapsedTimer t;
    t.start();
    int w = 0, h = 0;
    if (mode == "bare-fi") {
        ImageCodec::init(); // only silences libtiff, as the program does
        const QByteArray name = QFile::encodeName(path);
        FIBITMAP* dib = FreeImage_Load(FreeImage_GetFileType(name.constData(), 0), name.constData(), 0);
        if (dib) {
            w = int(FreeImage_GetWidth(dib));
            h = int(FreeImage_GetHeight(dib));
        }
        const double s = t.nsecsElapsed() / 1e9;
        std::printf("%.3f %ld %d %d %.3f\n", s, peakKib(), w, h, cpuSeconds() - cpu0);
        FreeImage_Unload(dib);
        return dib ? 0 : 1;
    }
    if (mode == "bare-qt") {
        QImageReader::setAllocationLimit(0);
        QImageReader r(path);
        const QImage img = r.read();
        std::printf("%.3f %ld %d %d %.3f\n", t.nsecsElapsed() / 1e9, peakKib(), img.width(), img.height(), cpuSeconds() - cpu0);
        return img.isNull() ? 1 : 0;
    }
    if (mode == "mosarq") {
        const ReadResult r = PictureReaderRegistry::standard().read(path);
        std::printf("%.3f %ld %d %d %.3f\n", t.nsecsElapsed() / 1e9, peakKib(), r.image.width(), r.image.height(), cpuSeconds() - cpu0);
        if (r.kind != ReadResult::Picture)
            std::fprintf(stderr, "%s\n", qPrintable(r.errorMessage));
        return r.kind == ReadResult::Picture ? 0 : 1;
    }
    return 2;
}
