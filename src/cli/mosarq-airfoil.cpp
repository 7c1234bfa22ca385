// mosarq-airfoil: generates NACA sections and converts coordinate files to
// DAT, DXF, VML web pages or SVG, from the command line.
#include "cli/AirfoilCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runAirfoilTool(app.arguments().mid(1));
}
