#pragma once
#include "formats/PictureFileReader.h"

// Raster pictures by the decoder their extension calls for first; the other
// decoder follows when the first cannot read the file.

// BMP, DIB, GIF, JPEG, icons and cursors: Qt's readers first.
class QtImageReader : public PictureFileReader {
public:
    QString name() const override { return QStringLiteral("qt"); }
    bool canRead(const QString& path) const override;
    ReadResult read(const QString& path, const ReadOptions& options) const override;
};

// PNG, TIFF, PCX, PSD, TGA, the portable any-maps and the other formats
// FreeImage reads: FreeImage first.
class FreeImageReader : public PictureFileReader {
public:
    QString name() const override { return QStringLiteral("freeimage"); }
    bool canRead(const QString& path) const override;
    ReadResult read(const QString& path, const ReadOptions& options) const override;
};

// Any other name: whichever decoder recognises the content. It takes every
// file, so it is the last reader asked.
class ContentReader : public PictureFileReader {
public:
    QString name() const override { return QStringLiteral("content"); }
    bool canRead(const QString&) const override { return true; }
    ReadResult read(const QString& path, const ReadOptions& options) const override;
};
