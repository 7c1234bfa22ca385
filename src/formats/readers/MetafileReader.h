#pragma once
#include "formats/PictureFileReader.h"

// ".wmf" and ".emf" files, drawn on white; the kind is told by the content,
// and some other picture under a metafile's name is decoded as what it is.
class MetafileReader : public PictureFileReader {
public:
    QString name() const override { return QStringLiteral("metafile"); }
    bool canRead(const QString& path) const override;
    ReadResult read(const QString& path, const ReadOptions& options) const override;
};
