#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

struct FIBITMAP;

// The one image codec layer between FreeImage and Qt. Pictures move between
// the two in memory, never through a temporary file.
namespace ImageCodec {
// Copies a FreeImage bitmap into a new QImage; the caller keeps (and
// unloads) the bitmap. 1-bit pictures come out as Format_Mono, 8-bit grey
// as Format_Grayscale8, palettised 4/8-bit as Format_Indexed8, 24-bit as
// Format_RGB888, 32-bit as Format_RGB32 or Format_ARGB32 (with alpha).
// 16-bit grey, 48/64-bit colour and float types are reduced to 8 bits per
// channel. The resolution (dots per metre) is kept. Null on failure.
QImage fromFreeImage(FIBITMAP* dib);

// As fromFreeImage, but takes the bitmap over: for the common layouts the
// pixels are rearranged in place and the QImage uses the bitmap's memory,
// which is unloaded with the last copy of the picture. The bitmap must not
// be used afterwards. Null on failure (the bitmap is unloaded then too).
QImage adoptFreeImage(FIBITMAP* dib);

// A new FreeImage bitmap holding the picture; the caller unloads it.
// nullptr for a null picture or when memory runs out.
FIBITMAP* toFreeImage(const QImage& image);

// Writes the picture in the format its extension names (".png", ".tif",
// ".jpg", ".gif", ".pbm"...), reducing the colour depth where the format
// needs it. flags are FreeImage's save flags (0 = the format's default).
bool saveByExtension(const QImage& image, const QString& path, QString* error, int flags = 0);

// Reads a file with FreeImage: the format by the file's signature first,
// then by its name. Null with *error set when it cannot be read.
QImage loadWithFreeImage(const QString& path, QString* error);

// Reads a picture file held in memory, the format by its signature. Null
// when FreeImage does not know it or cannot read it; *tooLarge is set when
// its header names a picture that would not fit in memory (nothing is
// decoded then).
QImage loadFromMemory(const QByteArray& bytes, bool* tooLarge);

// True when FreeImage knows the file's format by its signature alone and
// can read it.
bool recognisesContent(const QString& path);

// Width, height and bits per pixel from the file's header, without decoding
// the pixels, where FreeImage can do that; false otherwise.
bool freeImageHeader(const QString& path, int* width, int* height, int* bitsPerPixel);

// Makes sure FreeImage is initialised and its messages are captured.
void init();
}
