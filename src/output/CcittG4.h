#pragma once
#include <QByteArray>
#include <QVector>

// CCITT Group 4 (T.6) coding of 1-bit rows, as PDF's CCITTFaxDecode reads
// it with K -1: the compression scanned plans usually come in, often far
// smaller than Flate for line drawings.
namespace CcittG4 {
// rows: packed, most significant bit first; a 0 bit is black (BlackIs1 false).
QByteArray encode(const QVector<const uchar*>& rows, int width);
}
