/*
 * Each reader checks the path's last four characters against its own list and, after the shared
 * unreadable-path check, passes the file to RasterDecoding with its preferred decoder order. The
 * content reader accepts every name and decodes by what the file holds.
 */
#include "formats/readers/RasterFileReaders.h"

#include "formats/RasterDecoding.h"

#include <QStringList>

bool QtImageReader::canRead(const QString& path) const
{
    // Entries are compared whole against four characters, so four-letter extensions such as JPEG
    // appear without their dot.
    static const QStringList extensions = {".BMP", ".DIB", ".GIF", ".JPG", "JPEG", ".ICO", ".CUR"};
    return extensions.contains(lastFour(path));
}

ReadResult QtImageReader::read(const QString& path, const ReadOptions&) const
{
    if (auto problem = unreadable(path))
        return *problem;
    return RasterDecoding::readFile(path, RasterDecoding::Order::QtFirst);
}

bool FreeImageReader::canRead(const QString& path) const
{
    static const QStringList extensions = {".CUT", ".DDS", ".IFF", ".LBM", ".JNG", ".KOA", ".MNG",
                                           ".PBM", ".PCD", ".PCX", ".PGM", ".PNG", ".PPM", ".PSD",
                                           ".RAS", ".TGA", ".TIF", "TIFF", "WBMP", ".XBM", ".XPM"};
    return extensions.contains(lastFour(path));
}

ReadResult FreeImageReader::read(const QString& path, const ReadOptions&) const
{
    if (auto problem = unreadable(path))
        return *problem;
    return RasterDecoding::readFile(path, RasterDecoding::Order::FreeImageFirst);
}

ReadResult ContentReader::read(const QString& path, const ReadOptions&) const
{
    if (auto problem = unreadable(path))
        return *problem;
    return RasterDecoding::readByContent(path);
}
