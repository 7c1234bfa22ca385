// files.txt with 10,000 records, as years of use make it: the lookup that
// opening a file or selecting a tab does, and the rewrite that closing a
// document does. Targets: lookup under 20 ms, rewrite under 50 ms.
#include "records/FileRecordStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int RecordCount = 10000;

FileRecord plan(int i)
{
    FileRecord r;
    r.path = QStringLiteral("/home/builder/Pläne/Segler %1/Rumpf und Flügel %2.png").arg(i / 50).arg(i);
    r.width = FileRecord::formatWidth(100.0f + float(i % 900) * 1.37f);
    r.unit = i % 3 ? Unit::Millimetre : Unit::Inch;
    r.notes = i % 4 ? QStringLiteral("Printed %1 times~Spar 6 mm pine, ribs 1.5 mm balsa~Tape at the crop marks").arg(i % 7)
                    : QString();
    r.style.fontName = QStringLiteral("DejaVu Sans");
    r.style.fontSize = 10;
    return r;
}

struct Fixture {
    QTemporaryDir dir;
    QString file;
    Fixture()
    {
        file = dir.filePath(QStringLiteral("files.txt"));
        // Written directly: 10,000 saves would measure the setup.
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        for (int i = RecordCount - 1; i >= 0; --i)
            f.write(plan(i).toLine() + "\r\n");
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The oldest record: the whole file is read and parsed.
void BM_LookupOldest(benchmark::State& state)
{
    FileRecordStore store(fixture().file);
    const QString path = plan(0).path;
    for (auto _ : state) {
        auto r = store.find(path);
        if (!r)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LookupOldest)->Unit(benchmark::kMillisecond);

// A file without a record: the same work, nothing found.
void BM_LookupMissing(benchmark::State& state)
{
    FileRecordStore store(fixture().file);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.find(QStringLiteral("/nowhere/new plan.png")));
}
BENCHMARK(BM_LookupMissing)->Unit(benchmark::kMillisecond);

// Closing a document: lock, re-read, put its record first, write aside, rename.
void BM_Rewrite(benchmark::State& state)
{
    FileRecordStore store(fixture().file);
    int i = 0;
    for (auto _ : state) {
        if (!store.save(plan(i++ % RecordCount)))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Rewrite)->Unit(benchmark::kMillisecond);

// The Recent Files window's reading of every record.
void BM_ReadAll(benchmark::State& state)
{
    FileRecordStore store(fixture().file);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.records());
}
BENCHMARK(BM_ReadAll)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
