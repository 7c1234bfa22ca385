#include "acquire/PdfPages.h"

#include "core/FileUtils.h"
#include "formats/OpenFailure.h"
#include "formats/MemoryBudget.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThread>
#include <QVariant>
#include <poppler-qt6.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {
Q_LOGGING_CATEGORY(lcPdf, "mosarq.pdf", QtWarningMsg)

// Poppler writes its complaints about damaged files to the console; they
// belong in the debug log, the user gets one message of ours.
void popplerMessage(const QString& message, const QVariant&)
{
    qCDebug(lcPdf) << message;
}

void routePopplerMessages()
{
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction(popplerMessage, QVariant()); });
}

constexpr double PointsPerInch = 72.0;
// Pages of fewer pixels are drawn in one piece.
constexpr qint64 BandedFromPixels = 4'000'000;
constexpr int MaxRenderThreads = 8;
// Several bands per core even out pages whose drawing is not spread evenly;
// a band's height is bounded so that its copy stays small.
constexpr int BandsPerThread = 4;
constexpr int MaxBandRows = 1024;

// A PDF ends with "%%EOF" within its last kilobyte; a file cut short while
// copying or downloading does not.
bool endsLikePdf(QFile& file)
{
    const qint64 tail = std::min<qint64>(file.size(), 1024);
    if (!file.seek(file.size() - tail))
        return false;
    return file.read(tail).contains("%%EOF");
}

bool abortRequested(const QVariant& closure)
{
    const auto* flag = reinterpret_cast<const std::atomic_bool*>(closure.value<quintptr>());
    return flag && flag->load();
}

QString tooLargeMessage(double dpi, QSize pixels)
{
    return QStringLiteral("The selected resolution is too high to be displayed.\n"
                          "At %1 dpi the page would be %2 x %3 pixels. Please try importing at a lower resolution.")
        .arg(dpi)
        .arg(pixels.width())
        .arg(pixels.height());
}
} // namespace

// Smooth edges on lines and text, as PDF readers draw them, on white paper.
void PdfPages::setUp(Poppler::Document& document)
{
    document.setRenderHint(Poppler::Document::Antialiasing);
    document.setRenderHint(Poppler::Document::TextAntialiasing);
    document.setPaperColor(Qt::white);
}

PdfPages::PdfPages() = default;
PdfPages::~PdfPages() = default;

bool PdfPages::open(const QString& path)
{
    routePopplerMessages();
    m_document.reset();
    m_path = path;
    m_error.clear();

    const QFileInfo info(path);
    using OpenFailure::Reason;
    auto fail = [&](Reason reason, const QString& detail = {}) {
        m_error = OpenFailure::message(path, reason, detail);
        return false;
    };
    if (!info.exists())
        return fail(Reason::Missing);
    if (info.isDir())
        return fail(Reason::Folder);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(info.isReadable() ? Reason::ReadFailed : Reason::NoPermission, info.isReadable() ? file.errorString() : QString());
    if (file.size() == 0)
        return fail(Reason::Empty);
    // The header may follow some bytes of junk, as readers allow.
    if (!file.read(1024).contains("%PDF-"))
        return fail(Reason::UnknownFormat, QStringLiteral("It is not a PDF file."));
    const bool complete = endsLikePdf(file);
    file.close();

    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        return fail(complete ? Reason::Damaged : Reason::Truncated);
    if (document->isLocked())
        return fail(Reason::Damaged, QStringLiteral("The PDF is protected by a password, and Mosarq does not open protected PDFs."));
    if (!complete)
        return fail(Reason::Truncated);
    if (document->numPages() < 1)
        return fail(Reason::Damaged, QStringLiteral("The PDF has no pages."));
    setUp(*document);
    m_document = std::move(document);
    return true;
}

int PdfPages::pageCount() const
{
    return m_document ? m_document->numPages() : 0;
}

QSizeF PdfPages::pageSizePoints(int pageNumber) const
{
    if (!hasPage(pageNumber))
        return {};
    const std::unique_ptr<Poppler::Page> page = m_document->page(pageNumber - 1);
    return page ? page->pageSizeF() : QSizeF();
}

QSizeF PdfPages::pageSize(int pageNumber, Unit unit) const
{
    const QSizeF points = pageSizePoints(pageNumber);
    return points * (Units::unitsPerInch(unit) / PointsPerInch);
}

QSize PdfPages::pixelSize(int pageNumber, double dpi) const
{
    const QSizeF points = pageSizePoints(pageNumber);
    if (points.isEmpty() || !(dpi > 0))
        return {};
    const double w = std::max(1.0, std::round(points.width() / PointsPerInch * dpi));
    const double h = std::max(1.0, std::round(points.height() / PointsPerInch * dpi));
    if (w > INT_MAX || h > INT_MAX)
        return QSize(INT_MAX, INT_MAX);
    return QSize(int(w), int(h));
}

QImage PdfPages::render(int pageNumber, double dpi, QString* error, const std::atomic_bool* abort,
                        const std::function<void(int percent)>& progress) const
{
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return QImage();
    };
    if (!hasPage(pageNumber))
        return fail(QStringLiteral("The PDF has no page %1.").arg(pageNumber));
    const std::unique_ptr<Poppler::Page> page = m_document->page(pageNumber - 1);
    const QSizeF points = page ? page->pageSizeF() : QSizeF();
    const QSize pixels = pixelSize(pageNumber, dpi);
    if (!page || pixels.isEmpty())
        return fail(OpenFailure::message(m_path, OpenFailure::Reason::Damaged,
                                         QStringLiteral("Page %1 has no size.").arg(pageNumber)));
    // Poppler draws into one block that an int must be able to count.
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    if (bytes > INT_MAX || !MemoryBudget::fits(pixels.width(), pixels.height(), 4.0))
        return fail(tooLargeMessage(dpi, pixels));

    // Whole pixels that cover the page exactly: the page then keeps its own
    // size to the last pixel, whatever the rounding.
    const double xres = pixels.width() * PointsPerInch / points.width();
    const double yres = pixels.height() * PointsPerInch / points.height();
    const int w = pixels.width(), h = pixels.height();
    auto renderRows = [&](const Poppler::Page& from, int y, int rows) {
        return from.renderToImage(xres, yres, 0, y, w, rows, Poppler::Page::Rotate0, nullptr, nullptr,
                                  abort ? abortRequested : nullptr, QVariant::fromValue(quintptr(abort)));
    };
    auto failed = [&] {
        if (abort && abort->load())
            return fail(QString());
        return fail(OpenFailure::message(m_path, OpenFailure::Reason::Damaged,
                                         QStringLiteral("Page %1 could not be drawn.").arg(pageNumber)));
    };
    // Set on a picture nothing else shares, or it would be copied whole.
    auto withResolution = [&](QImage&& image) {
        image.setDotsPerMeterX(int(std::lround(xres / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(yres / 0.0254)));
        return std::move(image);
    };

    const int threads = std::clamp(QThread::idealThreadCount(), 1, MaxRenderThreads);
    if (threads == 1 || qint64(w) * h < BandedFromPixels) {
        // Poppler hands over its own pixels: no copy, one picture in memory.
        QImage image = renderRows(*page, 0, h);
        if (image.isNull() || image.size() != pixels || (abort && abort->load()))
            return failed();
        if (progress)
            progress(100);
        return withResolution(std::move(image));
    }

    // Bands taken in turn by every core, each with its own copy of the
    // document (one is not to be shared between threads), copied into the
    // picture as they come: the picture plus a band per core in memory.
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull())
        return fail(tooLargeMessage(dpi, pixels));
    const int bands = std::max(threads * BandsPerThread, (h + MaxBandRows - 1) / MaxBandRows);
    const int bandRows = (h + bands - 1) / bands;
    std::atomic_int next{0}, done{0};
    std::atomic_bool broken{false};
    std::mutex progressLock;
    auto work = [&](const Poppler::Page& from) {
        for (int band = next++; band * bandRows < h; band = next++) {
            if (broken || (abort && abort->load()))
                return;
            const int y = band * bandRows, rows = std::min(bandRows, h - y);
            QImage part = renderRows(from, y, rows);
            if (part.isNull() || part.size() != QSize(w, rows)) {
                broken = true;
                return;
            }
            if (part.format() != QImage::Format_RGB32)
                part = part.convertToFormat(QImage::Format_RGB32);
            for (int r = 0; r < rows; ++r)
                std::memcpy(image.scanLine(y + r), part.constScanLine(r), size_t(w) * 4);
            const int finished = ++done;
            if (progress) {
                std::lock_guard<std::mutex> lock(progressLock);
                progress(finished * 100 / ((h + bandRows - 1) / bandRows));
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back([&, this] {
            std::unique_ptr<Poppler::Document> copy = Poppler::Document::load(m_path);
            std::unique_ptr<Poppler::Page> own = copy && !copy->isLocked() ? copy->page(pageNumber - 1) : nullptr;
            if (!own) {
                broken = true;
                return;
            }
            setUp(*copy);
            work(*own);
        });
    work(*page);
    for (std::thread& t : helpers)
        t.join();
    if (broken || (abort && abort->load()))
        return failed();
    return withResolution(std::move(image));
}

QImage PdfPages::thumbnail(int pageNumber, int maxSide) const
{
    const QSizeF points = pageSizePoints(pageNumber);
    if (points.isEmpty() || maxSide < 1)
        return {};
    const double dpi = maxSide * PointsPerInch / std::max(points.width(), points.height());
    QString ignored;
    return render(pageNumber, dpi, &ignored);
}
