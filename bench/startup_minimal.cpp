// The comparison for the start-up benchmark: a minimal Qt Widgets window.
#include "app/StartupProbe.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle("minimal");
    w.resize(640, 480);
    w.show();
    StartupProbe::reportShownAndQuit(app);
    return app.exec();
}
