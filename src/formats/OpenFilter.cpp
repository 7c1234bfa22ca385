/*
 * Holds the Open dialog's fixed list of file types and turns it into Qt name filters. It also maps
 * between a chosen filter and its 1-based number, which is stored in the FileFilter setting.
 * nameFilters, numberOf and readFileFilter all go through entries, so a filter's number is its
 * position in that list plus one.
 */
#include "formats/OpenFilter.h"

#include "core/Settings.h"

namespace OpenFilter {

const QVector<Entry>& entries()
{
    // Built once, on the first call. The order fixes the numbers stored in settings, so inserting
    // or moving an entry changes what saved numbers mean.
    static const QVector<Entry> list = {
        {"All Files", "*.*"},
        {"All Picture Files",
         "*.cvm;*.bmp;*.dib;*.gif;*.jpg;*.jpeg;*.pdf;*.wmf;*.emf;*.ico;*.cur;*.CUT;*.DDS;*.IFF;*.LBM;*.JNG;*.KOA;*.MNG;"
         "*.PBM;*.PCD;*.PCX;*.PGM;*.PNG;*.PPM;*.PSD;*.RAS;*.TGA;*.TIF;*.TIFF;*.WBMP;*.XBM;*.XPM;*.DXF"},
        {"Corvane (*.CVM)", "*.cvm"},
        {"Bitmaps (*.BMP;*.DIB)", "*.bmp;*.dib"},
        {"GIF Images (*.GIF)", "*.gif"},
        {"JPEG Images (*.JPG;*.JPEG)", "*.jpg;*.jpeg"},
        {"Targa (*.TGA)", "*.TGA"},
        {"Tagged Image File Format (*.TIFF;*.TIF)", "*.TIFF;*.TIF"},
        {"Adobe Photoshop (*.PSD)", "*.PSD"},
        {"Adobe PDF (*.PDF)", "*.PDF"},
        {"Drawing Exchange Format (*.DXF)", "*.DXF"},
        {"Metafiles (*.WMF;*.EMF)", "*.wmf;*.emf"},
        {"Icons(*.ICO;*.CUR)", "*.ico;*.cur"},
        {"Dr. Halo (*.CUT)", "*.CUT"},
        {"DirectDraw Surface (*.DDS)", "*.DDS"},
        {"Amiga IFF (*.IFF;*.LBM)", "*.IFF;*.LBM"},
        {"JPEG Network Graphics (*.JNG)", "*.JNG"},
        {"Commodore 64 Koala (*.KOA)", "*.KOA"},
        {"Multiple Network Graphics (*.MNG)", "*.MNG"},
        {"Portable Bitmap (*.PBM)", "*.PBM"},
        {"Kodak PhotoCD (*.PCD)", "*.PCD"},
        {"PCX bitmap (*.PCX)", "*.PCX"},
        {"Portable Graymap (*.PGM)", "*.PGM"},
        {"Portable Network Graphics (*.PNG)", "*.PNG"},
        {"Portable Pixelmap (*.PPM)", "*.PPM"},
        {"Sun Rasterfile (*.RAS)", "*.RAS"},
        {"Wireless Bitmap (*.WBMP)", "*.WBMP"},
        {"X11 Bitmap Format (*.XBM)", "*.XBM"},
        {"XPM X11 Pixmap Format (*.XPM)", "*.XPM"},
    };
    return list;
}

QStringList nameFilters()
{
    QStringList out;
    for (const Entry& e : entries()) {
        QStringList pats;
        for (const QString& p : e.patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (p == QLatin1String("*.*")) {
                // As a dialog filter, "*.*" would match only names that contain a dot.
                pats << QStringLiteral("*"); // also names without a dot
                continue;
            }
            // Example: "*.TGA" gives "*.tga *.TGA". The contains check keeps each spelling from
            // being added twice.
            for (const QString& v : {p.toLower(), p.toUpper()})
                if (!pats.contains(v))
                    pats << v;
        }
        // Example: "Bitmaps (*.BMP;*.DIB) (*.bmp *.BMP *.dib *.DIB)".
        out << QStringLiteral("%1 (%2)").arg(e.description, pats.join(QLatin1Char(' ')));
    }
    return out;
}

int numberOf(const QString& nameFilter)
{
    // The list is rebuilt on each lookup. A filter text that is not in it gives 1, the All Files
    // entry.
    const int i = nameFilters().indexOf(nameFilter);
    return i < 0 ? 1 : i + 1;
}

int readFileFilter()
{
    bool ok = false;
    const int n = Settings::read("Settings", "FileFilter", "1").trimmed().toInt(&ok);
    // "0", "30" or a non-number all read back as 1.
    return ok && n >= 1 && n <= entries().size() ? n : 1;
}

void writeFileFilter(int number)
{
    // There is no range check here; readFileFilter corrects bad numbers when they are read back.
    Settings::write("Settings", "FileFilter", QString::number(number));
}
}
