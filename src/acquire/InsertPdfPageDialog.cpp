/*
 * The dialog opens a PDF through its own PdfPages and lists every page at once as a white
 * placeholder with its caption. A zero-interval timer then swaps in one real thumbnail per
 * event-loop pass, so input and painting go on between pages. Choosing a page or changing the
 * resolution calls updateState, which refreshes the pixel-size label and whether Insert is
 * enabled. accept() closes the dialog only with a PDF open and a page chosen, and remembers the
 * path and resolution. Callers then read pdfPath(), pageNumber() and dpi().
 */
#include "acquire/InsertPdfPageDialog.h"

#include "acquire/AcquireSettings.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The side of the square box each thumbnail fits into; the grid and the list's minimum size are
// derived from it.
constexpr int ThumbnailSide = 128;
}

InsertPdfPageDialog::InsertPdfPageDialog(Unit unit, QWidget* parent) : QDialog(parent), m_unit(unit)
{
    setWindowTitle(QStringLiteral("Insert PDF Page"));
    setModal(true);

    m_pathEdit = new QLineEdit(this);
    m_pathEdit->setObjectName(QStringLiteral("pdfPath"));
    m_pathEdit->setReadOnly(true);
    auto* browseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    browseButton->setObjectName(QStringLiteral("browse"));

    m_pageList = new QListWidget(this);
    m_pageList->setObjectName(QStringLiteral("pages"));
    m_pageList->setViewMode(QListView::IconMode);
    m_pageList->setIconSize(QSize(ThumbnailSide, ThumbnailSide));
    // Each grid cell is 40 px wider and 48 px taller than the icon, leaving room for the two-line
    // caption below it.
    m_pageList->setGridSize(QSize(ThumbnailSide + 40, ThumbnailSide + 48));
    m_pageList->setResizeMode(QListView::Adjust);
    m_pageList->setMovement(QListView::Static);
    m_pageList->setWordWrap(true);
    // Four columns by two rows: 4 * (128 + 40) + 24 = 696 wide and 2 * (128 + 48) + 8 = 360 high.
    m_pageList->setMinimumSize(4 * (ThumbnailSide + 40) + 24, 2 * (ThumbnailSide + 48) + 8);

    m_dpiBox = new QSpinBox(this);
    m_dpiBox->setObjectName(QStringLiteral("dpi"));
    m_dpiBox->setRange(int(PdfPages::MinDpi), int(PdfPages::MaxDpi));
    m_dpiBox->setSuffix(QStringLiteral(" dpi"));
    // This is set before valueChanged is connected below, so it triggers no updateState during
    // construction.
    m_dpiBox->setValue(int(AcquireSettings::pdfResolution()));
    m_sizeLabel = new QLabel(this);
    m_sizeLabel->setObjectName(QStringLiteral("pixelSize"));
    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("error"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    m_errorLabel->hide();

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Insert"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("PDF:"), this));
    fileRow->addWidget(m_pathEdit, 1);
    fileRow->addWidget(browseButton);
    auto* dpiRow = new QHBoxLayout;
    auto* dpiLabel = new QLabel(QStringLiteral("&Resolution:"), this);
    dpiLabel->setBuddy(m_dpiBox);
    dpiRow->addWidget(dpiLabel);
    dpiRow->addWidget(m_dpiBox);
    dpiRow->addWidget(m_sizeLabel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addWidget(m_errorLabel);
    layout->addWidget(m_pageList, 1);
    layout->addLayout(dpiRow);
    layout->addWidget(m_buttons);

    m_thumbnailTimer = new QTimer(this);
    // With an interval of 0 the timer fires on each pass of the event loop, one page per call to
    // renderNextThumbnail.
    m_thumbnailTimer->setInterval(0);
    connect(m_thumbnailTimer, &QTimer::timeout, this, &InsertPdfPageDialog::renderNextThumbnail);
    connect(browseButton, &QPushButton::clicked, this, &InsertPdfPageDialog::browse);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &InsertPdfPageDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &InsertPdfPageDialog::reject);
    connect(m_pageList, &QListWidget::currentRowChanged, this, &InsertPdfPageDialog::updateState);
    connect(m_pageList, &QListWidget::itemDoubleClicked, this, &InsertPdfPageDialog::accept);
    connect(m_dpiBox, &QSpinBox::valueChanged, this, &InsertPdfPageDialog::updateState);

    const QString last = AcquireSettings::lastPdf();
    // A last PDF that no longer exists is not opened, and the dialog starts empty with Insert
    // disabled.
    if (!last.isEmpty() && QFileInfo::exists(last))
        setPdf(last);
    updateState();
}

bool InsertPdfPageDialog::setPdf(const QString& path)
{
    // The timer is stopped and the list cleared first, so no thumbnail of the previous PDF lands
    // in the new list.
    m_thumbnailTimer->stop();
    m_pageList->clear();
    m_pathEdit->setText(path);
    const bool opened = m_pages.open(path);
    // The error text is set on every open; the label is shown only when the open failed.
    m_errorLabel->setText(m_pages.error());
    m_errorLabel->setVisible(!opened);
    if (opened) {
        // Blank pages in the page's proportion until their thumbnails come.
        for (int n = 1; n <= m_pages.pageCount(); ++n) {
            const QSizeF size = m_pages.pageSizePoints(n);
            // The placeholder keeps the page's proportion inside a 128-pixel box; a 595 x 842
            // point page gives about 90 x 128. expandedTo keeps a page of zero size at 1 x 1.
            QPixmap blank(QSizeF(size.scaled(ThumbnailSide, ThumbnailSide, Qt::KeepAspectRatio)).toSize().expandedTo(QSize(1, 1)));
            blank.fill(Qt::white);
            auto* item = new QListWidgetItem(QIcon(blank),
                                             QStringLiteral("Page %1\n%2").arg(n).arg(AcquireSettings::sizeText(m_pages.pageSize(n, m_unit), m_unit)),
                                             m_pageList);
            // pageNumber() reads the page number back from the item's user data, not from its row.
            item->setData(Qt::UserRole, n);
            item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        }
        m_pageList->setCurrentRow(0);
        // Thumbnails are numbered from 1, like pages; renderNextThumbnail maps page n to row n -
        // 1.
        m_nextThumbnail = 1;
        m_thumbnailTimer->start();
    }
    updateState();
    return opened;
}

void InsertPdfPageDialog::renderNextThumbnail()
{
    // The timer stops itself once every page is done, or if the PDF is no longer open.
    if (!m_pages.isOpen() || m_nextThumbnail > m_pages.pageCount()) {
        m_thumbnailTimer->stop();
        return;
    }
    const QImage thumb = m_pages.thumbnail(m_nextThumbnail, ThumbnailSide);
    // A null thumbnail leaves the white placeholder in place, and the loop moves on to the next
    // page.
    if (!thumb.isNull()) {
        // A frame, so that a white page shows where it ends.
        QPixmap framed = QPixmap::fromImage(thumb);
        QPainter painter(&framed);
        painter.setPen(Qt::gray);
        // The rectangle is shrunk by one pixel so that the 1-pixel pen stays inside the pixmap.
        painter.drawRect(framed.rect().adjusted(0, 0, -1, -1));
        painter.end();
        m_pageList->item(m_nextThumbnail - 1)->setIcon(QIcon(framed));
    }
    ++m_nextThumbnail;
}

int InsertPdfPageDialog::pageNumber() const
{
    const QListWidgetItem* item = m_pageList->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void InsertPdfPageDialog::setPageNumber(int pageNumber)
{
    // A page number out of range is ignored, and the current choice stays.
    if (pageNumber >= 1 && pageNumber <= m_pageList->count())
        m_pageList->setCurrentRow(pageNumber - 1);
}

double InsertPdfPageDialog::dpi() const
{
    return m_dpiBox->value();
}

void InsertPdfPageDialog::setDpi(double dpi)
{
    // The spin box holds whole numbers, so the clamped value is rounded; for example, 149.6 gives
    // 150.
    m_dpiBox->setValue(int(std::lround(AcquireSettings::clampPdfResolution(dpi))));
}

QString InsertPdfPageDialog::errorText() const
{
    // A label that was never shown is not visible, so a PDF that is not open also returns the
    // error.
    return m_errorLabel->isVisible() || !m_pages.isOpen() ? m_pages.error() : QString();
}

void InsertPdfPageDialog::browse()
{
    // The file chooser starts at the PDF now open, or else at the one last used.
    const QString start = m_pages.path().isEmpty() ? AcquireSettings::lastPdf() : m_pages.path();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Choose a PDF"), start,
                                                      QStringLiteral("Adobe PDF (*.pdf *.PDF);;All Files (*)"));
    // An empty path means the file chooser was cancelled; the current PDF stays.
    if (!path.isEmpty())
        setPdf(path);
}

void InsertPdfPageDialog::updateState()
{
    const int page = pageNumber();
    const QSize pixels = page > 0 ? m_pages.pixelSize(page, dpi()) : QSize();
    m_sizeLabel->setText(pixels.isEmpty() ? QString()
                                          : QStringLiteral("%1 x %2 pixels").arg(pixels.width()).arg(pixels.height()));
    // Insert needs an open PDF and a chosen page.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_pages.isOpen() && page > 0);
}

void InsertPdfPageDialog::accept()
{
    // A double-click on a page reaches accept() directly, not through the Insert button, so the
    // same checks are made here.
    if (!m_pages.isOpen() || pageNumber() < 1)
        return;
    m_thumbnailTimer->stop();
    // The path and resolution are stored only on accept; Cancel leaves the remembered values as
    // they were.
    AcquireSettings::setLastPdf(m_pages.path());
    AcquireSettings::setPdfResolution(dpi());
    QDialog::accept();
}
