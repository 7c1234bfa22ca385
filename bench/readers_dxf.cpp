// Reading and drawing a DXF drawing of 50,000 entities at 3000 pixels,
// timed separately.
#include "formats/dxf/DxfParser.h"
#include "formats/dxf/DxfRenderer.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>

// Writes each DXF group as a code line and a value line; entities cycle through five kinds by i %
// 5 on a grid of 250 per row spaced 4 units, e.g. i = 251 sits at x = 4, y = 4, and 50,000
// entities fill 200 rows.
static QByteArray bigDrawing(int entities)
{
    QByteArray out;
    // About 120 bytes per entity, reserved up front so the array doesn't grow step by step.
    out.reserve(entities * 120);
    auto g = [&](int code, const QByteArray& v) {
        out += QByteArray::number(code);
        out += '\n';
        out += v;
        out += '\n';
    };
    auto n = [](double v) { return QByteArray::number(v, 'f', 4); };
    g(0, "SECTION");
    g(2, "ENTITIES");
    for (int i = 0; i < entities; ++i) {
        const double x = (i % 250) * 4.0, y = (i / 250) * 4.0;
        switch (i % 5) {
        case 0: g(0, "LINE"); g(8, "0"); g(10, n(x)); g(20, n(y)); g(11, n(x + 3)); g(21, n(y + 2)); break;
        case 1: g(0, "CIRCLE"); g(8, "0"); g(10, n(x + 2)); g(20, n(y + 2)); g(40, "1.5"); break;
        case 2: g(0, "ARC"); g(8, "0"); g(10, n(x + 2)); g(20, n(y + 2)); g(40, "1.8"); g(50, "30"); g(51, "250"); break;
        case 3:
            // Group 90 gives the count of four vertices that follow, 70 = 1 marks the polyline
            // closed, and the 42 bulge after the first vertex curves its first segment.
            g(0, "LWPOLYLINE"); g(8, "0"); g(90, "4"); g(70, "1");
            g(10, n(x)); g(20, n(y)); g(42, "0.4");
            g(10, n(x + 3)); g(20, n(y));
            g(10, n(x + 3)); g(20, n(y + 3));
            g(10, n(x)); g(20, n(y + 3));
            break;
        // Each text gets its own string, R followed by the entity number.
        default: g(0, "TEXT"); g(8, "0"); g(10, n(x)); g(20, n(y)); g(40, "1.2"); g(1, "R" + QByteArray::number(i)); break;
        }
    }
    g(0, "ENDSEC");
    g(0, "EOF");
    return out;
}

// Built on the first call and shared by all three benchmarks afterwards.
static const QByteArray& drawing50k()
{
    static const QByteArray bytes = bigDrawing(50000);
    return bytes;
}

static void BM_DxfParse(benchmark::State& state)
{
    for (auto _ : state) {
        // A fresh Drawing each iteration, so every parse starts from an empty one.
        Dxf::Drawing d;
        QString error;
        benchmark::DoNotOptimize(Dxf::parseDxf(drawing50k(), &d, &error));
    }
    // Decimal megabytes of the DXF text that each iteration parses.
    state.counters["MB"] = drawing50k().size() / 1e6;
}
BENCHMARK(BM_DxfParse)->Unit(benchmark::kMillisecond);

static void BM_DxfDraw3000(benchmark::State& state)
{
    Dxf::Drawing d;
    QString error;
    // Parsing, extents and raster size happen once before the loop, so only Dxf::render is timed.
    Dxf::parseDxf(drawing50k(), &d, &error);
    const QRectF ext = d.extents();
    const QSize size = Dxf::rasterSize(ext, 3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(Dxf::render(d, size, ext, false));
}
BENCHMARK(BM_DxfDraw3000)->Unit(benchmark::kMillisecond);

static void BM_DxfExtents(benchmark::State& state)
{
    Dxf::Drawing d;
    QString error;
    Dxf::parseDxf(drawing50k(), &d, &error);
    // Only entityExtents() is timed here, on a drawing parsed once above.
    for (auto _ : state)
        benchmark::DoNotOptimize(d.entityExtents());
}
BENCHMARK(BM_DxfExtents)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The offscreen platform is set only when the caller has chosen none, so another can still be
    // given from outside.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
