#pragma once
#include "formats/PictureFileReader.h"

// ".dxf" drawings, rasterised at the width the options give (the height
// follows the drawing's proportions), black on white or in grey.
class DxfReader : public PictureFileReader {
public:
    QString name() const override { return QStringLiteral("dxf"); }
    bool canRead(const QString& path) const override;
    ReadResult read(const QString& path, const ReadOptions& options) const override;
    bool needsRasterWidth() const override { return true; }
};
