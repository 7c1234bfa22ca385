#pragma once
#include "formats/OpenFailure.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

// What a reader is asked to do beyond reading the file.
struct ReadOptions {
    // Vector drawings (DXF): the raster width in pixels and the greyscale choice.
    int dxfWidth = 3000;
    bool greyscale = false;
    // Reading progress (total, done in bytes), for readers slow enough to show it.
    std::function<void(qint64 total, qint64 done)> progress;
};

struct ReadResult {
    // Pdf and Airfoil: the file is handed on (to the desktop's viewer, to the
    // airfoil window) without being read.
    enum Kind { Picture, Pdf, Airfoil, Unsupported, Error };
    Kind kind = Error;
    QImage image;
    // The decoder that made the picture: "qt", "freeimage", "plan", "dxf",
    // "text", "wmf" or "emf".
    QString reader;
    // Why the file did not open, and what to tell the user (one wording for
    // every reader, OpenFailure::message, filled in by the registry).
    OpenFailure::Reason failure = OpenFailure::Reason::None;
    QString errorMessage;
    // For TooLarge: the size the file's header claims, when known.
    QSize pictureSize;

    static ReadResult picture(QImage image, const QString& reader);
    static ReadResult handOver(Kind kind);
    // detail: a plain sentence that says more than the reason, or the
    // system's words for ReadFailed.
    static ReadResult failed(OpenFailure::Reason reason, const QString& detail = {}, QSize pictureSize = {});
    static ReadResult tooLarge(QSize pictureSize = {});
    // From a system error number of opening or reading the file.
    static ReadResult systemError(int err);
};

// One kind of file the program opens. Readers are asked in turn by
// PictureReaderRegistry; the first that can read a file reads it.
class PictureFileReader {
public:
    virtual ~PictureFileReader() = default;
    // A short name for the reader ("plan", "qt", "freeimage", "metafile",
    // "dxf", "pdf", "airfoil", "text", "content").
    virtual QString name() const = 0;
    // True when this reader takes the file; by its name only (the last four
    // characters, any letter case), except the last reader, which takes
    // every file and looks at its content.
    virtual bool canRead(const QString& path) const = 0;
    virtual ReadResult read(const QString& path, const ReadOptions& options) const = 0;
    // A drawing without pixels of its own: the caller picks the raster width
    // (ReadOptions::dxfWidth) before reading.
    virtual bool needsRasterWidth() const { return false; }

protected:
    // The file's last four characters in upper case, as the extensions are matched.
    static QString lastFour(const QString& path);
    // A failure when the file cannot be opened for reading (missing, a folder,
    // no permission) or is empty; nothing when it can be read.
    static std::optional<ReadResult> unreadable(const QString& path);
};
