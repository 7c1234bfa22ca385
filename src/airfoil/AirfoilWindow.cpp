#include "airfoil/AirfoilWindow.h"

#include <QCloseEvent>

AirfoilWindow::AirfoilWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Mosarq Airfoils"));
    resize(640, 480);
}

void AirfoilWindow::closeEvent(QCloseEvent* e)
{
    emit closed();
    e->accept();
}
