#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Plan files (".cvm"): a picture file stored with its bytes in reverse
// order, followed by an 8-byte trailer that is not part of the picture.
namespace modBFRead {
inline constexpr int TrailerLength = 8;

// The picture file's bytes: trailer dropped, order restored. *ok is false
// when the file is shorter than the trailer.
QByteArray PictureBytes(const QByteArray& planFile, bool* ok);

struct PlanResult {
    QImage image;         // null when there is no picture
    QString message;      // what to tell the user when there is none
    int systemError = 0;  // errno when the file could not be read
    bool tooLarge = false;
};

// Reads a plan file. A file of only a trailer gives the message
// "9 Subscript out of range" (the error's number, a blank, its description).
PlanResult ReadPlan(const QString& path);
}
