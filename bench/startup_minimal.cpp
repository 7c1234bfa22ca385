// The comparison for the start-up benchmark: a minimal Qt Widgets window.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("minimal");
    w.resize(640, 480);
    w.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
