#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

// Turns a file into a picture with the reader its name calls for.
namespace PictureReader {

// Which reader the last four characters of a path (in upper case) choose.
enum class ReaderKind { Plan, Platform, FreeImage, Dxf, Pdf, Airfoil, Text, Other };
ReaderKind ReaderFor(const QString& path);

struct Options {
    // The title the messages name (the dialog's file title, or the whole path).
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
    // The message box: its title, its text and whether it takes the critical icon.
    QString errorTitle;
    QString errorMessage;
    bool critical = false;
};

Result Read(const QString& path, const Options& options = {});

// The document name for a title: the part after the last "/" or "\".
QString DocumentName(const QString& title);

// Decodes a picture file held in memory (BMP, JPEG, GIF, PNG, icon, WMF,
// EMF...). *reader names the decoder. Null with *error on failure; *tooLarge
// is set when the picture would not fit in memory.
QImage DecodeBytes(const QByteArray& bytes, QString* reader, QString* error, bool* tooLarge);

// Metafiles drawn onto a white picture at their natural size.
QImage RenderWmf(const QByteArray& bytes, QString* error, bool* tooLarge = nullptr);
QImage RenderEmf(const QByteArray& bytes, QString* error, bool* tooLarge = nullptr);

// Bytes of memory this process can still take (free memory, address-space
// and control-group limits); used to refuse pictures before decoding them.
qint64 AvailableMemory();
// True when a picture of w x h at bytesPerPixel fits in what is available.
bool Fits(qint64 width, qint64 height, double bytesPerPixel);

// The messages the window shows.
QString OutOfMemoryTitle();
QString OutOfMemoryMessage();
}
