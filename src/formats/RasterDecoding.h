#pragma once
#include "formats/PictureFileReader.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// Decoding raster pictures with Qt's readers and FreeImage, one after the
// other. Before anything is decoded, a picture whose header names a size
// that cannot be held in memory is refused, and so is a file cut off before
// its end marker (some decoders would hand back half a picture).
namespace RasterDecoding {

enum class Order { QtFirst, FreeImageFirst };

// A picture file by the given decoder, the other one after it when the
// first cannot read it.
ReadResult readFile(const QString& path, Order order);

// A file whose name says nothing: Qt's readers by the content, then
// FreeImage when it knows the file's signature; UnknownFormat when neither
// knows the content.
ReadResult readByContent(const QString& path);

// Decodes a picture file held in memory (BMP, JPEG, GIF, PNG, icon, WMF,
// EMF...). *reader names the decoder. Null with *error on failure; *tooLarge
// is set when the picture would not fit in memory, *truncated when its data
// ends early.
QImage decodeBytes(const QByteArray& bytes, QString* reader, QString* error, bool* tooLarge,
                   bool* truncated = nullptr);

// The result for a decoder's failure: Truncated when its words are
// decodeBytes' for data that ends early, Damaged otherwise.
ReadResult corrupt(const QString& why);
}
