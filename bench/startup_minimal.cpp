// The comparison for the start-up benchmark: a minimal Qt Widgets window.
#include <QApplication>
#include <QMainWindow>
#include <QDateTime>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("minimal");
    w.resize(640, 480);
    w.show();
    QTimer::singleShot(0, &app, [&app] {
        const qint64 launched = qEnvironmentVariable("MOSARQ_LAUNCH_NS").toLongLong();
        if (launched > 0)
            std::fprintf(stderr, "shown %lld\n",
                         static_cast<long long>((QDateTime::currentMSecsSinceEpoch() * 1000000 - launched) / 1000));
        app.quit();
    });
    return app.exec();
}
