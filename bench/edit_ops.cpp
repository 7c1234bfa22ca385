// Speed and peak memory of the picture edits on a large plan, one
// measurement series per process so that the peak belongs to that edit.
//   edit_ops make DIR SIZE            writes DIR/grey.pgm and DIR/colour.ppm (SIZE x SIZE)
//   edit_ops run KIND OP SIZE RUNS    KIND grey|colour; OP invert|flop|rotate90|rotate1.5|resize50|greyscale
//                                     prints: best_seconds peak_over_picture
//   edit_ops preview KIND SIZE RUNS   the dialogs' preview: prints open_seconds update_seconds (best)
// The plan is drawn the same way each time, so ImageMagick reads the very
// pixels this program edits.
#include "edit/PictureEdit.h"
#include "edit/PreviewSource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

namespace {
QImage makePlan(bool colour, int size)
{
    QImage img(size, size, colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    img.fill(Qt::white);
    QPainter p(&img);
    // Shaded areas, a grid and diagonals, as on a scanned drawing.
    QLinearGradient g(0, 0, size, size);
    g.setColorAt(0, colour ? QColor(250, 240, 200) : QColor(240, 240, 240));
    g.setColorAt(1, colour ? QColor(180, 200, 250) : QColor(160, 160, 160));
    p.fillRect(size / 8, size / 8, size / 2, size / 3, g);
    p.setPen(QPen(Qt::black, 3));
    for (int i = 0; i < size; i += 97) {
        p.drawLine(i, 0, i, size);
        p.drawLine(0, i, size, i);
    }
    p.setPen(QPen(colour ? QColor(200, 30, 30) : QColor(60, 60, 60), 5));
    for (int i = 0; i < size; i += size / 7)
        p.drawLine(i, 0, size - i, size);
    p.end();
    return img;
}

long statusKib(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

PictureEdit editFor(const QByteArray& op, int size)
{
    if (op == "invert")
        return PictureEdit::invert();
    if (op == "flop")
        return PictureEdit::flipHorizontal();
    if (op == "rotate90")
        return PictureEdit::rotateClockwise();
    if (op == "rotate1.5")
        return PictureEdit::rotate(-1.5); // ImageMagick turns clockwise
    if (op == "resize50")
        return PictureEdit::resize(QSize(size / 2, size / 2), ResampleFilter::Lanczos3);
    if (op == "greyscale")
        return PictureEdit::greyscale();
    std::fprintf(stderr, "unknown edit %s\n", op.constData());
    std::exit(2);
}
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "make" && argc == 4) {
        const int size = QByteArray(argv[3]).toInt();
        const QString dir = QString::fromLocal8Bit(argv[2]);
        return makePlan(false, size).save(dir + "/grey.pgm") && makePlan(true, size).save(dir + "/colour.ppm") ? 0 : 1;
    }
    if (mode == "run" && argc == 6) {
        const bool colour = QByteArray(argv[2]) == "colour";
        const QByteArray op = argv[3];
        const int size = QByteArray(argv[4]).toInt();
        const int runs = QByteArray(argv[5]).toInt();
        const long base = statusKib("VmRSS:");
        PictureState state{makePlan(colour, size), 1000, 1000};
        const double pictureKib = state.picture.sizeInBytes() / 1024.0;
        resetPeak();
        const PictureEdit edit = editFor(op, size);
        double best = 1e9;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            PictureState after = edit.apply(state);
            best = std::min(best, t.nsecsElapsed() / 1e9);
            if (after.picture.isNull())
                return 1;
        }
        const long peak = statusKib("VmHWM:");
        std::printf("%.3f %.2f\n", best, (peak - base) / pictureKib);
        return 0;
    }
    if (mode == "preview" && argc == 5) {
        const bool colour = QByteArray(argv[2]) == "colour";
        const int size = QByteArray(argv[3]).toInt();
        const int runs = QByteArray(argv[4]).toInt();
        const QImage plan = makePlan(colour, size);
        double open = 1e9, update = 1e9;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            const QImage small = PreviewSource::reduced(plan, QSize(480, 360));
            open = std::min(open, t.nsecsElapsed() / 1e9);
            // One preview change of each dialog: tone and rotation.
            t.restart();
            ToneAdjustment a;
            a.brightness = 10 + i;
            a.contrast = 20;
            a.gamma = 1.4;
            const QImage toned = Tone::adjusted(small, a);
            const QImage turned = PreviewSource::rotatedPreview(small, 1.5 + i);
            update = std::min(update, t.nsecsElapsed() / 1e9);
            if (toned.isNull() || turned.isNull())
                return 1;
        }
        std::printf("%.4f %.4f\n", open, update);
        return 0;
    }
    std::fprintf(stderr, "usage: edit_ops make DIR SIZE | run KIND OP SIZE RUNS | preview KIND SIZE RUNS\n");
    return 2;
}
