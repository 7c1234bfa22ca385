#pragma once
#include "formats/OpenFailure.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

// Turns a file into a picture with the reader its name calls for.
namespace PictureReader {

// Which reader the last four characters of a path (in upper case) choose.
enum class ReaderKind { Plan, Platform, FreeImage, Dxf, Pdf, Airfoil, Text, Other };
ReaderKind readerFor(const QString& path);

struct Options {
    // The title the file is known by (the dialog's file title, or the whole
    // path). Messages name the file itself, never its folder.
    QString title;
    // DXF drawings: the rasterize width in pixels and the greyscale choice.
    int dxfWidth = 3000;
    bool greyscale = false;
    // DXF reading progress (total, done), for "Reading '...'" and the progress bar.
    std::function<void(qint64 total, qint64 done)> progress;
};

struct Result {
    enum Kind { Picture, Pdf, Airfoil, Unsupported, Cancelled, Error };
    Kind kind = Error;
    QImage image;
    // "qt", "freeimage", "plan", "dxf", "text", "wmf" or "emf".
    QString reader;
    // Why the file did not open, and what to tell the user (one wording for
    // every reader, OpenFailure::message).
    OpenFailure::Reason failure = OpenFailure::Reason::None;
    QString errorMessage;
    // For TooLarge: the size the file's header claims, when known.
    QSize pictureSize;
};

Result read(const QString& path, const Options& options = {});

// The document name for a title: the part after the last "/" or "\".
QString documentName(const QString& title);

// Decodes a picture file held in memory (BMP, JPEG, GIF, PNG, icon, WMF,
// EMF...). *reader names the decoder. Null with *error on failure; *tooLarge
// is set when the picture would not fit in memory, *truncated when its data
// ends early.
QImage decodeBytes(const QByteArray& bytes, QString* reader, QString* error, bool* tooLarge,
                   bool* truncated = nullptr);

// Metafiles drawn onto a white picture at their natural size.
QImage renderWmf(const QByteArray& bytes, QString* error, bool* tooLarge = nullptr);
QImage renderEmf(const QByteArray& bytes, QString* error, bool* tooLarge = nullptr);

// Bytes of memory this process can still take (free memory, address-space
// and control-group limits); used to refuse pictures before decoding them.
qint64 availableMemory();
// The memory budget: true when a picture of w x h at bytesPerPixel, and one
// more of its size (an edit makes a new picture while the old one is kept
// for undo), fit in nine tenths of availableBytes, with rows an int can index.
bool fitsIn(qint64 width, qint64 height, double bytesPerPixel, qint64 availableBytes);
// FitsIn with what is available now.
bool fits(qint64 width, qint64 height, double bytesPerPixel);
}
