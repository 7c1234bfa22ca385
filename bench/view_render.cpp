// Repaint of a 1600 x 1000 picture area over a 100-megapixel picture, with
// the reduced copies and, for comparison, by stretching the whole picture
// on every repaint.
#include "view/models/PictureRenderer.h"
#include "view/models/RulerModel.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {
constexpr int AreaW = 1600, AreaH = 1000;

QImage makePicture(QImage::Format format)
{
    const int w = 12000, h = 8400; // 100.8 megapixels
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<quint32*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = ((x % 97 == 0) || (y % 89 == 0)) ? 0xFF000000u
                                                        : qRgb((x * 7) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255);
    }
    return format == QImage::Format_RGB32 ? img : img.convertToFormat(format);
}

struct Fixture {
    QImage picture;
    PictureRenderer renderer;
    double buildMs = 0;
};

Fixture& get(QImage::Format format)
{
    static Fixture rgb, grey, mono;
    Fixture& f = format == QImage::Format_RGB32 ? rgb : format == QImage::Format_Mono ? mono : grey;
    if (f.picture.isNull()) {
        f.picture = makePicture(format);
        const auto t0 = std::chrono::steady_clock::now();
        f.renderer.setPicture(f.picture);
        f.renderer.prepare();
        f.buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    return f;
}

// The picture laid out at the zoom with the area over its middle.
QRectF target(const QImage& pic, int zoom, double scrollX = 0)
{
    const double w = pic.width() * zoom / 100.0, h = pic.height() * zoom / 100.0;
    const double left = w > AreaW ? -(w - AreaW) / 2 : (AreaW - w) / 2;
    const double top = h > AreaH ? -(h - AreaH) / 2 : (AreaH - h) / 2;
    return QRectF(left - scrollX, top, w, h);
}

void repaint(benchmark::State& state, QImage::Format format)
{
    Fixture& f = get(format);
    const int zoom = static_cast<int>(state.range(0));
    QImage area(AreaW, AreaH, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&area);
        p.fillRect(area.rect(), Qt::white);
        f.renderer.draw(p, target(f.picture, zoom), area.rect());
    }
    state.counters["build_ms"] = f.buildMs;
    state.counters["extra_pct"] = 100.0 * f.renderer.extraBytes() / f.picture.sizeInBytes();
}

void BM_Repaint(benchmark::State& state) { repaint(state, QImage::Format_RGB32); }
void BM_RepaintGrey(benchmark::State& state) { repaint(state, QImage::Format_Grayscale8); }
void BM_RepaintMono(benchmark::State& state) { repaint(state, QImage::Format_Mono); }

// One scroll step (a hundredth of the overhang) and the repaint after it.
void BM_ScrollStep(benchmark::State& state)
{
    Fixture& f = get(QImage::Format_RGB32);
    const int zoom = static_cast<int>(state.range(0));
    QImage area(AreaW, AreaH, QImage::Format_RGB32);
    const double step = std::max(1.0, (f.picture.width() * zoom / 100.0 - AreaW) / 100.0);
    double scroll = 0;
    for (auto _ : state) {
        scroll = scroll + step > 40 * step ? -40 * step : scroll + step;
        QPainter p(&area);
        p.fillRect(area.rect(), Qt::white);
        f.renderer.draw(p, target(f.picture, zoom, scroll), area.rect());
    }
}

// The first repaint at a new zoom below 100 %: the averaged part is made
// afresh (two zooms taken in turn, so nothing kept serves).
void BM_ZoomChangeRepaint(benchmark::State& state)
{
    Fixture& f = get(QImage::Format_RGB32);
    const int zoom = static_cast<int>(state.range(0));
    QImage area(AreaW, AreaH, QImage::Format_RGB32);
    bool other = false;
    for (auto _ : state) {
        other = !other;
        QPainter p(&area);
        p.fillRect(area.rect(), Qt::white);
        f.renderer.draw(p, target(f.picture, other ? zoom : zoom + 1), area.rect());
    }
}

// The naive way: the whole picture stretched to the zoom on every repaint,
// clipped by the area.
void BM_NaiveStretch(benchmark::State& state)
{
    Fixture& f = get(QImage::Format_RGB32);
    const int zoom = static_cast<int>(state.range(0));
    QImage area(AreaW, AreaH, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&area);
        p.fillRect(area.rect(), Qt::white);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(target(f.picture, zoom), f.picture);
    }
}
// The naive way taken literally: a stretched copy of the whole picture made
// for the repaint, then its visible part drawn (400 % would need 6 GB).
void BM_NaiveScaledCopy(benchmark::State& state)
{
    Fixture& f = get(QImage::Format_RGB32);
    const int zoom = static_cast<int>(state.range(0));
    QImage area(AreaW, AreaH, QImage::Format_RGB32);
    const QRectF t = target(f.picture, zoom);
    for (auto _ : state) {
        const QImage stretched = f.picture.scaled(t.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter p(&area);
        p.fillRect(area.rect(), Qt::white);
        p.drawImage(t.topLeft(), stretched);
    }
}
// The ruler ticks redrawn on every scroll step: a display of the picture at
// 400 % is 720000 twips wide (a 120-inch picture).
void BM_RulerTicks(benchmark::State& state)
{
    for (auto _ : state) {
        auto t = RulerModel::compute(12000 * 4 * 15.0, 120.0f);
        benchmark::DoNotOptimize(t);
    }
}
} // namespace

BENCHMARK(BM_RulerTicks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Repaint)->Arg(10)->Arg(33)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollStep)->Arg(33)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomChangeRepaint)->Arg(10)->Arg(33)->Arg(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintGrey)->Arg(10)->Arg(33)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintMono)->Arg(10)->Arg(33)->Arg(50)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveStretch)->Arg(10)->Arg(33)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveScaledCopy)->Arg(10)->Arg(33)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
