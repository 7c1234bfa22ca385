#pragma once
#include "formats/PictureFileReader.h"

// ".txt" files: the text drawn black on white in a small sans-serif face,
// the picture as wide as the longest line.
class TextFileReader : public PictureFileReader {
public:
    QString name() const override { return QStringLiteral("text"); }
    bool canRead(const QString& path) const override;
    ReadResult read(const QString& path, const ReadOptions& options) const override;
};
