#pragma once
#include "output/PagePainter.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QVector>

// Writes tiled pages straight to a PDF file. Each page carries only its own
// part of the picture, compressed losslessly (Flate with PNG predictors) in
// the picture's own depth: 1-bit, grey, palette or RGB. Crop marks and page
// numbers are vector content. A JPEG source can instead be embedded once,
// unchanged, and shown on every page under a clip.
class PdfTileWriter {
public:
    PdfTileWriter() = default;
    ~PdfTileWriter();
    PdfTileWriter(const PdfTileWriter&) = delete;
    PdfTileWriter& operator=(const PdfTileWriter&) = delete;

    bool open(const QString& path, const QString& title = QString());
    // The picture whose parts go onto the pages (kept by reference count).
    void setPicture(const QImage& picture);
    // Embeds JPEG data once for every page; false when the data is not a
    // JPEG that a PDF reader can show as it is.
    bool setSharedJpeg(const QByteArray& jpeg);

    // Adds one page of the grid, drawn by a PdfPagePainter.
    bool addPage(const TileLayout& layout, int page, const PageMarks& marks);
    // Ends the document (pages written so far form a whole file).
    bool finish();
    QString errorString() const { return m_error; }

    // 1-bit parts: the smaller of Flate and Group 4 (the default), or one of them.
    enum class OneBit { Smaller, Flate, Group4 };
    void setOneBitEncoding(OneBit mode) { m_oneBit = mode; }

    // Width, height and colour components of baseline or progressive JPEG
    // data; false when it is not a JPEG a PDF can carry unchanged.
    static bool jpegInfo(const QByteArray& jpeg, int* width, int* height, int* components);

    // A number as PDF content writes it: at most five decimals, no trailing zeros.
    static QByteArray number(double v);

private:
    friend class PdfPagePainter;
    // The pixel size of what the pages show: the shared JPEG's or the picture's.
    QSize pictureSize() const;
    // The image object for one part of the picture.
    int writeImagePiece(const QRect& source);
    // A page of the given paper size (points) with its content stream and
    // the image object it shows (0 for none).
    void writePage(const QSizeF& paper, const QByteArray& content, int imageId);
    int newObject();
    void beginObject(int id);
    void write(const QByteArray& bytes);
    int writeStream(const QByteArray& dict, const QByteArray& data);

    QFile m_file;
    qint64 m_pos = 0;
    QVector<qint64> m_offsets;  // by object number, 0 = unused
    QVector<int> m_pageIds;
    int m_pagesId = 0, m_fontId = 0, m_infoId = 0;
    int m_sharedImageId = 0;
    QSize m_sharedSize;
    QImage m_picture;
    QString m_title;
    QString m_error;
    bool m_open = false;
    OneBit m_oneBit = OneBit::Smaller;
    bool m_failed = false;
};
