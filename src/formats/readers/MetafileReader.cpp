#include "formats/readers/MetafileReader.h"

#include "core/FileUtils.h"
#include "formats/RasterDecoding.h"

bool MetafileReader::canRead(const QString& path) const
{
    const QString last = lastFour(path);
    return last == QLatin1String(".WMF") || last == QLatin1String(".EMF");
}

ReadResult MetafileReader::read(const QString& path, const ReadOptions&) const
{
    if (auto problem = unreadable(path))
        return *problem;
    QString error;
    const QByteArray bytes = FileUtils::readWholeFileBytes(path, &error);
    // The same decoding as a metafile inside a plan file: the signature
    // decides, so a misnamed picture still opens.
    QString reader;
    bool big = false;
    QImage img = RasterDecoding::decodeBytes(bytes, &reader, &error, &big);
    if (!img.isNull())
        return ReadResult::picture(std::move(img), reader);
    if (big)
        return ReadResult::tooLarge();
    return RasterDecoding::corrupt(error);
}
