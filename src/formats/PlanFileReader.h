#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Plan files (".cvm"): a picture file stored with its bytes in reverse
// order, followed by an 8-byte trailer that is not part of the picture.
namespace PlanFileReader {
inline constexpr int TrailerLength = 8;

// The picture file's bytes: trailer dropped, order restored. *ok is false
// when the file is shorter than the trailer.
QByteArray pictureBytes(const QByteArray& planFile, bool* ok);

struct PlanResult {
    QImage image;         // null when there is no picture
    QString problem;      // why there is none, in plain words (empty: damaged)
    bool truncated = false; // the picture inside ends early
    int systemError = 0;  // errno when the file could not be read
    bool tooLarge = false;
};

// Reads a plan file.
PlanResult readPlan(const QString& path);
}
