// Tiling a grey plan to PDF: the program's own writer (each page's part,
// Flate with PNG predictors, in the picture's depth) against Qt's PDF
// engine through a painter with lossless image rendering (RGB, no predictors).
#include "output/TileRenderer.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// Draws the picture only on the first call and keeps it in a function-static; later calls return
// it again without redrawing.
TileSource greyPlan()
{
    static TileSource src;
    if (src.picture.isNull()) {
        // Lines with grey, anti-aliased edges, as a scanned plan has.
        QImage img(6000, 4200, QImage::Format_Grayscale8);
        img.fill(255);
        for (int y = 0; y < img.height(); ++y) {
            uchar* row = img.scanLine(y);
            for (int x = 0; x < img.width(); ++x) {
                // A pixel is black within 4 pixels of each multiple of 250 in x or 330 in y, or
                // within 3 of each multiple of 410 in x + 2y, with one grey pixel after each line:
                // x = 252 gives a = 2, black; x = 254 gives a = 4, grey 128; x = 255 stays white
                // unless another line crosses it.
                const int a = x % 250, b = y % 330, c = (x + 2 * y) % 410;
                int v = 255;
                if (a < 4 || b < 4 || c < 3)
                    v = 0;
                else if (a == 4 || b == 4 || c == 3)
                    v = 128;
                row[x] = uchar(v);
            }
        }
        src.picture = img;
        // 1300 x 910 mm keeps the picture's 6000 x 4200 aspect ratio, both about 1.43.
        src.scaleWidth = 1300.0f;
        src.scaleHeight = 910.0f;
        src.unit = Unit::Millimetre;
    }
    return src;
}

// A4 portrait with 5 mm margins, used by both benchmarks so their page counts and file sizes
// compare.
const QPageLayout A4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);

void ownWriter(benchmark::State& state)
{
    const TileSource src = greyPlan();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("own.pdf"));
    for (auto _ : state) {
        // A new printer each iteration writes the whole PDF afresh to the same path.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(A4);
        const TileResult r = TileRenderer::print(src, &printer, 0, 0, TileOptions());
        // Overwritten on every iteration; the last run's page count is the one reported.
        state.counters["pages"] = r.pagesProduced.size();
    }
    // The size of the file left by the last iteration, in MiB.
    state.counters["pdf_MB"] = QFileInfo(pdf).size() / 1048576.0;
}

void qtEngineLossless(benchmark::State& state)
{
    const TileSource src = greyPlan();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("qt.pdf"));
    for (auto _ : state) {
        QPdfWriter writer(pdf);
        // The resolution is set before the layout and before print() paints.
        writer.setResolution(1200);
        writer.setPageLayout(A4);
        const TileResult r = TileRenderer::print(src, &writer, 0, 0, TileOptions());
        state.counters["pages"] = r.pagesProduced.size();
    }
    state.counters["pdf_MB"] = QFileInfo(pdf).size() / 1048576.0;
}
} // namespace

// Each benchmark runs exactly three iterations instead of the library's automatic count.
BENCHMARK(ownWriter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(qtEngineLossless)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // Set before the application is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
