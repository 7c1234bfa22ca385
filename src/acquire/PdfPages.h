#pragma once
#include "core/Units.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace Poppler {
class Document;
}

// The pages of one PDF file, read with Poppler. Pages are numbered from 1,
// as the user counts them. One object serves one thread at a time.
class PdfPages {
public:
    static constexpr double DefaultDpi = 300;
    static constexpr double MinDpi = 10;
    static constexpr double MaxDpi = 1200;

    PdfPages();
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // Opens the file; false with error() set to a message for the user when
    // it is missing, not a PDF, cut short, damaged or protected by a password.
    bool open(const QString& path);
    bool isOpen() const { return m_document != nullptr; }
    QString path() const { return m_path; }
    QString error() const { return m_error; }

    int pageCount() const;
    // The page as a reader shows it (its crop box, turned by its rotation).
    QSizeF pageSizePoints(int pageNumber) const;
    QSizeF pageSize(int pageNumber, Unit unit) const;
    // Whole pixels of the page rendered at dpi; empty for a page that is not there.
    QSize pixelSize(int pageNumber, double dpi) const;

    // The page at dpi, white paper, its pixels spanning the page exactly (the
    // resolution is nudged by under a pixel's worth so that they do). Null
    // with *error set when the page is missing, too large for memory, fails
    // to render or abort became true while rendering. A large page is drawn
    // in bands on every core; progress (0..100) follows the bands.
    QImage render(int pageNumber, double dpi, QString* error, const std::atomic_bool* abort = nullptr,
                  const std::function<void(int percent)>& progress = {}) const;
    // A small picture of the page whose longer side is maxSide pixels.
    QImage thumbnail(int pageNumber, int maxSide) const;

private:
    static void setUp(Poppler::Document& document);
    bool hasPage(int pageNumber) const { return m_document && pageNumber >= 1 && pageNumber <= pageCount(); }

    std::unique_ptr<Poppler::Document> m_document;
    QString m_path;
    QString m_error;
};
