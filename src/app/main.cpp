#include "airfoil/frmAirfoil.h"
#include "app/SingleInstance.h"
#include "app/StartupProbe.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mosarq"));
    QApplication::setOrganizationName(QStringLiteral("Mosarq"));

    // The whole argument text as one string; only one path is understood.
    const QString commandLine = app.arguments().mid(1).join(' ');
    const bool airfoilOnly = commandLine.trimmed().toUpper() == QLatin1String("/A");

    SingleInstance instance;
    if (!commandLine.trimmed().isEmpty() && !airfoilOnly && instance.SendToRunning(commandLine))
        return 0; // handed over; nothing shown, nothing written

    // Answer hand-overs from the start; texts that arrive before the main
    // window exists wait for it.
    QStringList pending;
    QPointer<frmMain> mainWindow;
    if (!airfoilOnly && instance.Listen())
        QObject::connect(&instance, &SingleInstance::commandReceived, &app, [&](const QString& text) {
            if (mainWindow)
                mainWindow->LoadFile(0, text, false);
            else
                pending.append(text);
        });

    frmSplash splash;
    splash.show();
    splash.repaint();
    QApplication::processEvents();
    splash.exec();

    if (airfoilOnly) {
        frmAirfoil airfoil;
        QObject::connect(&airfoil, &frmAirfoil::closed, &app, &QApplication::quit);
        airfoil.show();
        return app.exec();
    }

    frmMain main(commandLine);
    mainWindow = &main;
    main.show();
    // Start-up benchmark: report when the main window is shown, then end.
    if (qEnvironmentVariableIsSet("MOSARQ_QUIT_WHEN_SHOWN"))
        StartupProbe::ReportShownAndQuit(app);
    for (const QString& text : pending)
        main.LoadFile(0, text, false);
    return app.exec();
}
