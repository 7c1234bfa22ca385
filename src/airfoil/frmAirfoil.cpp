/*
 * Sets the airfoil window's title and size, and emits closed() before accepting its close event.
 */
#include "frmAirfoil.h"

#include <QCloseEvent>

frmAirfoil::frmAirfoil(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Mosarq Airfoils"));
    resize(640, 480);
}

void frmAirfoil::closeEvent(QCloseEvent* e)
{
    emit closed();
    e->accept();
}
