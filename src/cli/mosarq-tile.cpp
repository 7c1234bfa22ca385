// mosarq-tile: opens a picture with Mosarq's readers and tiles it over
// printer pages, to a PDF file, a printer or numbered tile files.
#include "cli/InfoCommand.h"
#include "cli/TileCommand.h"
#include "core/Version.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Drawing text and pictures needs a GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version::Text));
    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--version"))) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()), Version::Text);
        return 0;
    }
    if (args.contains(QStringLiteral("--info")))
        return runInfoCommand(args);
    return runTileCommand(args);
}
