/*
 * Each reader claims a file by the characters lastFour returns and, on read, returns only a
 * hand-over result naming where the file goes, never opening it or using the options.
 */
#include "formats/readers/HandOverReaders.h"

bool PdfHandOverReader::canRead(const QString& path) const
{
    return lastFour(path) == QLatin1String(".PDF");
}

ReadResult PdfHandOverReader::read(const QString&, const ReadOptions&) const
{
    return ReadResult::handOver(ReadResult::Pdf);
}

bool AirfoilHandOverReader::canRead(const QString& path) const
{
    const QString last = lastFour(path);
    return last == QLatin1String(".DAT") || last == QLatin1String(".COR");
}

ReadResult AirfoilHandOverReader::read(const QString&, const ReadOptions&) const
{
    return ReadResult::handOver(ReadResult::Airfoil);
}
