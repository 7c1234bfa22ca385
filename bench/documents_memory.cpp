// Memory of open documents: two 100-megapixel pictures on tabs, selected in
// turn, against the bytes of one picture. Prints the figures.
#include "app/DocumentController.h"
#include "app/MainWindow.h"
#include "view/widgets/ViewController.h"

#include <QApplication>
#include <QFile>
#include <QTabBar>
#include <cstdio>

// Reads the VmRSS line of /proc/self/status, given in kB, and divides by 1024 for MB; returns 0
// when the file can't be opened or holds no such line.
static double rssMb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MainWindow w(QString{});
    w.resize(1600, 1000);
    w.show();
    app.processEvents();
    // Taken after the window is shown and its events processed, so the window's own memory stays
    // out of the figure.
    const double base = rssMb();
    double pictureMb = 0;
    for (int i = 0; i < 2; ++i) {
        // 10000 x 10000 pixels at 4 bytes each is 400,000,000 bytes, about 381 MB per picture.
        QImage img(10000, 10000, QImage::Format_RGB32);
        img.fill(i ? Qt::white : Qt::lightGray);
        pictureMb = img.sizeInBytes() / 1048576.0;
        w.view()->setPicture(img);
        w.documents().addDocument(QString(), QString());
    }
    // Three rounds over both tabs, with events processed after each switch so that every selection
    // has taken effect before memory is read.
    for (int round = 0; round < 3; ++round)
        for (int t = 0; t < 2; ++t) {
            w.documentTabs()->setCurrentIndex(t);
            app.processEvents();
        }
    const double used = rssMb() - base;
    std::printf("one picture: %.0f MB\ntwo documents, after selecting each three times: %.0f MB (%.2f pictures)\n",
                pictureMb, used, used / pictureMb);
    // Answering No to every save question lets close() finish without a dialog in the offscreen
    // run.
    w.documents().askSave = [](const Document&) { return DocumentList::SaveAnswer::No; };
    w.close();
    return 0;
}
