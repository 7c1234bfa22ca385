// Writes records into a files.txt, for the test that runs two writers at
// once: records_writer FILE PREFIX COUNT. Prints "ready" once started, waits
// for a line on its input (so that both start together), then prints
// "saved PATH" after each record is in place, with a pause of up to 1 ms
// between records.
#include "records/FileRecordStore.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    FileRecordStore store(args.at(1));
    const int count = args.at(3).toInt();
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char go[16];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    for (int i = 0; i < count; ++i) {
        FileRecord r;
        r.path = args.at(2) + QStringLiteral("plan %1 Flügel.png").arg(i);
        r.width = FileRecord::formatWidth(10.0f + float(i) / 7.0f);
        r.unit = i % 2 ? Unit::Millimetre : Unit::Inch;
        r.notes = QStringLiteral("Rib %1 at the root~second line of the note, long enough to take time").arg(i);
        r.style.fontName = QStringLiteral("DejaVu Sans");
        r.style.fontSize = 10;
        QString error;
        if (!store.save(r, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("saved %s\n", r.path.toUtf8().constData());
        std::fflush(stdout);
        // A program saves now and then, not in a tight loop that would
        // take the lock again before the other one wakes up.
        QThread::usleep(QRandomGenerator::global()->bounded(1000));
    }
    return 0;
}
