#include "app/AboutInfo.h"

#include "core/Version.h"

#include <FreeImage.h>
#include <QGuiApplication>
#include <QSysInfo>
#include <QtGlobal>

namespace AboutInfo {
QString versionLine()
{
    // Major and minor form the version; Patch is shown as the build number.
    return QStringLiteral("Version %1.%2     Build %3").arg(Version::Major).arg(Version::Minor).arg(Version::Patch);
}

QString copyright()
{
    return QStringLiteral("Copyright \u00A9 the Mosarq developers. Prints pictures at their true size over as many "
                          "pages as they need.");
}

QStringList disclaimer()
{
    return {
        QStringLiteral("The authors of Mosarq make no claim that it is fit for any particular purpose. It is "
                       "provided \"as is\", without warranty of any kind, express or implied. Check the first "
                       "printed sheet against a ruler before you cut or build from a plan."),
        QStringLiteral("Mosarq is protected by copyright law. Copying or passing it on is allowed only on the "
                       "terms of its licence."),
        QStringLiteral("Adobe, Acrobat and PDF are trademarks or registered trademarks of Adobe in the United "
                       "States and other countries. Mosarq reads PDF files with the Poppler library and is not "
                       "connected with Adobe."),
        QStringLiteral("Mosarq uses the FreeImage open source image library under the FreeImage Public License; "
                       "see https://freeimage.sourceforge.io for details. The other libraries listed below are "
                       "used under their own licences."),
    };
}

QList<Library> libraries()
{
    // Qt's version is the one loaded at run time; when it differs from the one the program was
    // built with, both are shown.
    QString qt = QString::fromLatin1(qVersion());
    if (qt != QLatin1String(Version::QtBuilt))
        qt += QStringLiteral(" (built with %1)").arg(Version::QtBuilt);
    return {
        {QStringLiteral("Qt"), qt, QStringLiteral("windows, printing, network")},
        {QStringLiteral("FreeImage"), QString::fromLatin1(FreeImage_GetVersion()),
         QStringLiteral("picture formats and edits")},
        {QStringLiteral("Poppler"), QString::fromLatin1(Version::Poppler), QStringLiteral("PDF pages")},
        {QStringLiteral("SANE"), QString::fromLatin1(Version::Sane), QStringLiteral("scanners and cameras")},
        {QStringLiteral("dxflib"), QString::fromLatin1(Version::Dxflib), QStringLiteral("DXF drawings")},
        {QStringLiteral("libwmf"), QString::fromLatin1(Version::Libwmf), QStringLiteral("WMF metafiles")},
        {QStringLiteral("libemf2svg"), QString::fromLatin1(Version::Libemf2svg), QStringLiteral("EMF metafiles")},
    };
}

QString details()
{
    QString text = QStringLiteral("Mosarq %1\n").arg(Version::Text);
    for (const Library& lib : libraries())
        text += QStringLiteral("%1 %2\n").arg(lib.name, lib.version);
    text += QStringLiteral("System: %1, %2").arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture());
    // qGuiApp is null when the application object is not a QGuiApplication, so the display
    // platform is added only when there is one.
    if (qGuiApp)
        text += QStringLiteral(", display %1").arg(QGuiApplication::platformName());
    // Ends with a newline, so the last line of pasted text is closed.
    return text + '\n';
}
}
