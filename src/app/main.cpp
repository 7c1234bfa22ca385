#include "app/AboutDialog.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "app/StartupProbe.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/TipWindow.h"
#include "core/Version.h"

#include <QApplication>
#include <QDir>
#include <QPointer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mosarq"));
    QApplication::setOrganizationName(QStringLiteral("Mosarq"));
    QApplication::setApplicationVersion(QString::fromLatin1(Version::Text));
    QApplication::setDesktopFileName(QStringLiteral("io.github.mosarq.Mosarq"));
    QApplication::setWindowIcon(AboutDialog::programIcon());

    // Files are made absolute here, in the folder this program was started
    // in: the running instance that may receive them works elsewhere.
    const CommandLine command = CommandLine::parse(app.arguments().mid(1), QDir::currentPath());

    SingleInstance instance;
    if (!command.files.isEmpty() && instance.sendToRunning(command.files))
        return 0; // handed over; nothing shown, nothing written

    // Answer hand-overs from the start; files that arrive before the main
    // window exists wait for it, and it opens them after its own.
    QStringList handedOver;
    QPointer<MainWindow> mainWindow;
    if (!command.airfoilOnly && instance.listen())
        QObject::connect(&instance, &SingleInstance::filesReceived, &app, [&](const QStringList& paths) {
            for (const QString& path : paths) {
                if (mainWindow)
                    mainWindow->openWhenReady(path);
                else
                    handedOver.append(path);
            }
        });

    SplashWindow splash;
    splash.show();
    splash.repaint();
    QApplication::processEvents();
    splash.exec();

    if (command.airfoilOnly) {
        // The main window stays hidden until OK places a section on it;
        // leaving the airfoil window otherwise ends the program.
        MainWindow main{QString()};
        main.showAirfoilWindow();
        return app.exec();
    }

    MainWindow main(command.files.value(0));
    mainWindow = &main;
    for (const QString& path : command.files.mid(1))
        main.openWhenReady(path);
    for (const QString& path : handedOver)
        main.openWhenReady(path);
    main.show();
    // Start-up benchmark: report when the main window is shown, then end.
    if (qEnvironmentVariableIsSet("MOSARQ_QUIT_WHEN_SHOWN"))
        StartupProbe::reportShownAndQuit(app);
    else
        TipWindow::scheduleAtStartup(&main);
    return app.exec();
}
