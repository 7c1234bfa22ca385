// Speed and peak memory of acquisition: a PDF page rendered through
// Poppler, a scan from SANE's test backend. One measurement per process,
// so the peak resident size (getrusage) belongs to that one job.
//   acquire_peak make-pdf FILE       writes an A1 vector plan (grid, lines, arcs, text)
//   acquire_peak pdf FILE DPI        PdfImport::importPage, page 1
//   acquire_peak scan DPI            Scanner, test:0, grey, its full area (needs SANE_CONFIG_DIR)
// Prints: seconds peak_kib width height cpu_seconds picture_bytes base_kib
// (base_kib: resident size just before the job, the program itself)
#include "../tests/acquire/PdfFixture.h"
#include "acquire/PdfImport.h"
#include "acquire/Scanner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <sys/resource.h>

static long peakKib()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

static long residentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

static double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// An A1 sheet as a CAD program plots it: a 10 mm grid, thousands of
// lines, arcs and labels, all vector.
static QByteArray a1Plan()
{
    const double w = 594, h = 841, k = PdfFixture::PtPerMm;
    QByteArray s = PdfFixture::gridContent(w, h);
    QRandomGenerator rng(42);
    auto at = [&](double extent) { return PdfFixture::number(rng.bounded(extent) * k); };
    s += "0.2 0.2 0.6 RG 0.5 w\n";
    for (int i = 0; i < 8000; ++i)
        s += at(w) + ' ' + at(h) + " m " + at(w) + ' ' + at(h) + " l S\n";
    s += "0.6 0.1 0.1 RG 0.8 w\n";
    for (int i = 0; i < 1500; ++i)
        s += at(w) + ' ' + at(h) + " m " + at(w) + ' ' + at(h) + ' ' + at(w) + ' ' + at(h) + ' ' + at(w) + ' ' +
             at(h) + " c S\n";
    s += "0 0 0 rg BT /F1 9 Tf\n";
    for (int i = 0; i < 600; ++i)
        s += "1 0 0 1 " + at(w - 40) + ' ' + at(h) + " Tm (RIB " + QByteArray::number(i) + " STATION 12.5) Tj\n";
    s += "ET\n";
    return s;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString mode = args[1];
    if (mode == QLatin1String("make-pdf")) {
        PdfFixture::Page page;
        page.widthPt = 594 * PdfFixture::PtPerMm;
        page.heightPt = 841 * PdfFixture::PtPerMm;
        page.content = a1Plan();
        // The labels' font is one every reader has.
        page.resources = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
        return PdfFixture::write(args[2], PdfFixture::build({page})) ? 0 : 1;
    }
    QImage picture;
    QElapsedTimer timer;
    const long baseKib = residentKib();
    double cpu0 = 0;
    if (mode == QLatin1String("pdf") && args.size() >= 4) {
        cpu0 = cpuSeconds();
        timer.start();
        const AcquiredPicture a = PdfImport::importPage(args[2], 1, args[3].toDouble(), Unit::Millimetre);
        picture = a.picture;
        if (!a.isValid())
            std::fprintf(stderr, "%s\n", qPrintable(a.error));
    } else if (mode == QLatin1String("scan")) {
        cpu0 = cpuSeconds();
        timer.start();
        Scanner scanner;
        if (scanner.open(QStringLiteral("test:0")) &&
            scanner.apply({QStringLiteral("Gray"), args[2].toDouble(), QRectF(0, 0, 200, 200)})) {
            const ScanResult r = scanner.scan();
            picture = r.image;
            if (picture.isNull())
                std::fprintf(stderr, "%s\n", qPrintable(r.error));
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(scanner.error()));
        }
    } else {
        return 2;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpu = cpuSeconds() - cpu0;
    if (picture.isNull())
        return 1;
    std::printf("%.3f %ld %d %d %.3f %lld %ld\n", seconds, peakKib(), picture.width(), picture.height(), cpu,
                static_cast<long long>(picture.sizeInBytes()), baseKib);
    return 0;
}
