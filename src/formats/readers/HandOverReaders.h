#pragma once
#include "formats/PictureFileReader.h"

// Files that are not pictures of their own: the reader names where they go,
// without opening them.

// ".pdf": handed to the desktop's PDF viewer.
class PdfHandOverReader : public PictureFileReader {
public:
    QString name() const override { return QStringLiteral("pdf"); }
    bool canRead(const QString& path) const override;
    ReadResult read(const QString& path, const ReadOptions& options) const override;
};

// ".dat" and ".cor" airfoil coordinates: handed to the airfoil window.
class AirfoilHandOverReader : public PictureFileReader {
public:
    QString name() const override { return QStringLiteral("airfoil"); }
    bool canRead(const QString& path) const override;
    ReadResult read(const QString& path, const ReadOptions& options) const override;
};
