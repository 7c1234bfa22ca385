// Airfoil window timings: loading a 400-point file with its preview drawn,
// and the file list filtered as the user types in a folder as large as the
// UIUC collection (1600 coordinate files).
#include "airfoil/AirfoilFileFilter.h"
#include "airfoil/AirfoilPreview.h"
#include "airfoil/AirfoilReader.h"
#include "airfoil/AirfoilWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace {

QTemporaryDir* g_dir = nullptr;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A cambered section of n points, trailing edge over the top to the nose
// and back, as a coordinate file.
QByteArray datBytes(int points)
{
    QByteArray text = "Benchmark section\r\n";
    const int half = points / 2;
    for (int i = 0; i < points; ++i) {
        const bool upper = i < half;
        const double t = upper ? double(half - 1 - i) / (half - 1) : double(i - half) / (points - half - 1);
        const double x = 0.5 - 0.5 * std::cos(t * M_PI);
        const double thickness = 0.6 * (0.2969 * std::sqrt(x) - 0.126 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                                        0.1015 * x * x * x * x);
        const double camber = 0.02 * x * (1 - x) * 4;
        const double y = upper ? camber + thickness : camber - thickness;
        text += "  " + QByteArray::number(x, 'f', 6) + "  " + QByteArray::number(y, 'f', 6) + "\r\n";
    }
    return text;
}

// File names spread like those of the UIUC collection.
QStringList uiucNames(int count)
{
    const char* families[] = {"a18", "ag", "ah", "as", "b29", "c141", "ch", "clark", "dae", "e", "eh", "fx",
                              "goe", "gu", "hq", "isa", "lrn", "mh", "n", "naca", "nlf", "nplx", "raf", "rg",
                              "s", "sa", "sd", "sg", "usa", "v", "wasp", "whitcomb"};
    const int nFamilies = int(sizeof(families) / sizeof(families[0]));
    QStringList names;
    for (int i = 0; names.size() < count; ++i) {
        const QString base = QLatin1String(families[i % nFamilies]) + QString::number(1000 + (i * 7919) % 9000);
        names << base + (i % 9 == 0 ? QStringLiteral(".cor") : QStringLiteral(".dat"));
    }
    names.removeDuplicates();
    return names;
}

void BM_LoadAndPreviewPlain(benchmark::State& state)
{
    const QString path = g_dir->filePath(QStringLiteral("section400.dat"));
    QImage box(1200, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const Airfoil a = AirfoilReader::loadDatFile(path);
        const AirfoilPlot::Outline o = AirfoilPlot::outline(a.upper, a.lower);
        box.fill(Qt::white);
        QPainter p(&box);
        p.setRenderHint(QPainter::Antialiasing);
        AirfoilPlot::draw(p, o, AirfoilPlot::previewTransform(o, box.size(), 4), QPen(Qt::red, 0), QPen(Qt::blue, 0));
    }
}
BENCHMARK(BM_LoadAndPreviewPlain)->Unit(benchmark::kMillisecond);

// Through the window: read the file, fill both tables, and paint both
// previews (the toolbox's and the Preview tab's, 1200 x 700).
void BM_LoadAndPreviewWindow(benchmark::State& state)
{
    AirfoilWindow w;
    w.resize(1500, 900);
    w.show();
    w.selectTab(AirfoilWindow::Tab::Preview);
    QApplication::processEvents();
    const QString paths[] = {g_dir->filePath(QStringLiteral("section400.dat")),
                             g_dir->filePath(QStringLiteral("section400b.dat"))};
    int n = 0;
    for (auto _ : state) {
        w.loadFile(paths[n++ % 2]);  // a different file each time, as when clicking down a list
        w.largePreview()->repaint();
        w.toolboxPreview()->repaint();
    }
    state.counters["points"] = double(w.airfoil().upper.size() + w.airfoil().lower.size());
}
BENCHMARK(BM_LoadAndPreviewWindow)->Unit(benchmark::kMillisecond);

// One key typed into the filter box until the list shows the matching
// files. The keys run through "naca0" and back.
void BM_FilterKey(benchmark::State& state)
{
    const QString folder = g_dir->filePath(QStringLiteral("uiuc"));
    AirfoilWindow w;
    w.resize(1200, 800);
    w.show();
    w.setFolder(folder);
    QFileSystemModel* model = w.fileModel();
    const QModelIndex root = w.fileList()->rootIndex();
    const QStringList names = QDir(folder).entryList(QDir::Files);
    QElapsedTimer wait;
    wait.start();
    while (model->rowCount(root) < names.size() && wait.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (model->rowCount(root) != names.size()) {
        state.SkipWithError("the folder was not read");
        return;
    }
    const QStringList texts = {"n", "na", "nac", "naca", "naca1", "naca", "nac", "na", "n", ""};
    QVector<int> expected;
    for (const QString& t : texts) {
        int count = 0;
        for (const QString& name : names)
            count += AirfoilFileFilter::matches(name, t) ? 1 : 0;
        expected << count;
    }
    int k = 0;
    for (auto _ : state) {
        const int i = k++ % texts.size();
        w.filterBox()->setText(texts[i]);
        QElapsedTimer guard;
        guard.start();
        while (model->rowCount(root) != expected[i] && guard.elapsed() < 5000)
            QApplication::processEvents();
        w.fileList()->repaint();
    }
    state.counters["files"] = names.size();
}
BENCHMARK(BM_FilterKey)->Unit(benchmark::kMillisecond)->Iterations(200);
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    g_dir = &dir;
    // Settings of the window go to a folder of their own, not the user's.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Mosarq"));
    QApplication::setApplicationName(QStringLiteral("Mosarq"));

    writeFile(dir.filePath(QStringLiteral("section400.dat")), datBytes(400));
    writeFile(dir.filePath(QStringLiteral("section400b.dat")), datBytes(401));
    QDir().mkpath(dir.filePath(QStringLiteral("uiuc")));
    const QByteArray small = datBytes(60);
    for (const QString& name : uiucNames(1600))
        writeFile(dir.filePath(QStringLiteral("uiuc/") + name), small);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
