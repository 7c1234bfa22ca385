#include "frmMain.h"

frmMain::frmMain(const QString& commandLine, QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Mosarq"));
    Q_UNUSED(commandLine);
}

void frmMain::LoadFile(int, QString fileName, bool)
{
    setWindowTitle(QStringLiteral("Mosarq - ") + fileName);
}
