// mosarq-tile: opens a picture with Mosarq's readers and tiles it over
// printer pages, to a PDF file, a printer or numbered tile files.
#include "cli/TileCommand.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Drawing text and pictures needs a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runTileTool(app.arguments().mid(1));
}
