#pragma once
#include "formats/PictureFileReader.h"

#include <QByteArray>

// Plan files (".cvm"): a picture file stored with its bytes in reverse
// order, followed by an 8-byte trailer that is not part of the picture.
class PlanFileReader : public PictureFileReader {
public:
    static constexpr int TrailerLength = 8;

    // The picture file's bytes: trailer dropped, order restored. *ok is false
    // when the file is shorter than the trailer.
    static QByteArray pictureBytes(const QByteArray& planFile, bool* ok);

    QString name() const override { return QStringLiteral("plan"); }
    bool canRead(const QString& path) const override;
    ReadResult read(const QString& path, const ReadOptions& options) const override;
};
