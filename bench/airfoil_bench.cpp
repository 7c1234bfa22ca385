// Airfoil workshop timings: generating sections, reading coordinate files
// and writing the exports.
#include "airfoil/AirfoilReader.h"
#include "airfoil/AirfoilWriters.h"
#include "airfoil/NacaGenerator.h"
#include "airfoil/AirfoilDxfWriter.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// Each row pairs a family name with a designation for NacaGenerator::generateSection;
// DenseRange(0, 5) below passes row indexes 0 to 5, so each of the six rows runs as its own
// benchmark.
const char* const kSeries[][2] = {{"NACA4", "2412"},   {"NACA4MOD", "0012-64"}, {"NACA5", "23012"},
                                  {"NACA5MOD", "23012-64"}, {"NACA16", "16212"}, {"BICONVEX", "20"}};

void BM_GenerateSection(benchmark::State& state)
{
    const auto& s = kSeries[state.range(0)];
    // The Airfoil is declared once outside the loop, so every iteration generates into the same
    // object and only generation is timed.
    Airfoil a;
    for (auto _ : state) {
        bool ok = NacaGenerator::generateSection(QLatin1String(s[0]), QLatin1String(s[1]), a);
        benchmark::DoNotOptimize(ok);
    }
    // The argument alone is just an index, so the family name is set as the label to tell the six
    // runs apart in the output.
    state.SetLabel(s[0]);
}
BENCHMARK(BM_GenerateSection)->DenseRange(0, 5);

// Builds a coordinate file in memory: a title line, then one line per point, with CRLF endings; x
// falls from 1 towards 0 over the first half and rises again over the second, e.g. with 400 points
// i = 0 gives 1.0, i = 199 gives 0.005, i = 200 gives 0.0 and i = 399 gives 0.995.
QByteArray datBytes(int points)
{
    QByteArray text = "Benchmark section\r\n";
    for (int i = 0; i < points; ++i) {
        const double x = i < points / 2 ? 1.0 - 2.0 * i / points : 2.0 * i / points - 1.0;
        // y comes from x by the same formula on both halves, 0 at x = 0 and x = 1 and 0.015 at x =
        // 0.5.
        text += QByteArray::number(x, 'f', 6) + "  " + QByteArray::number(0.06 * x * (1 - x), 'f', 6) + "\r\n";
    }
    return text;
}

void BM_LoadDat(benchmark::State& state)
{
    // The bytes are built before the loop, so only loadDat's parsing is timed.
    const QByteArray bytes = datBytes(int(state.range(0)));
    for (auto _ : state) {
        Airfoil a = AirfoilReader::loadDat(bytes, QStringLiteral("bench"));
        benchmark::DoNotOptimize(a.upper.size());
    }
    // Reporting the bytes handled per iteration lets the library print a throughput next to the
    // time.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_LoadDat)->Arg(400)->Arg(10000);

void BM_Write(benchmark::State& state)
{
    // The directory lasts until the function returns; every iteration writes over the same file in
    // it.
    QTemporaryDir dir;
    Airfoil a;
    NacaGenerator::generateSection(QStringLiteral("NACA4"), QStringLiteral("2412"), a);
    // The index from DenseRange(0, 3) picks both the file extension from names and the writer in
    // the switch, so the two must stay in the same order.
    const int kind = int(state.range(0));
    const char* const names[] = {"dat", "dxf", "vml", "svg"};
    const QString path = dir.filePath(QStringLiteral("out.") + QLatin1String(names[kind]));
    for (auto _ : state) {
        bool ok = false;
        switch (kind) {
        case 0: ok = AirfoilWriters::writeDat(a, path); break;
        case 1: ok = AirfoilDxfWriter::writeDxf(a, 200.0f, path); break;
        case 2: ok = AirfoilWriters::writeVml(a, 10.0, path); break;
        default: ok = AirfoilWriters::writeSvg(a, 200.0, Unit::Millimetre, path); break;
        }
        benchmark::DoNotOptimize(ok);
    }
    state.SetLabel(names[kind]);
}
BENCHMARK(BM_Write)->DenseRange(0, 3);
}

// Supplies main; no Qt application object is created in this program.
BENCHMARK_MAIN();
