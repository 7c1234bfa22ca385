#include "output/PrintPreviewPane.h"

#include "output/PrintService.h"
#include "core/Units.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

PreviewSheetArea::PreviewSheetArea(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void PreviewSheetArea::setSheet(const PreviewSheet& t, const QImage& page)
{
    const double tx = Units::screenTwipsPerPixelX(), ty = Units::screenTwipsPerPixelY();
    auto px = [&](const QRect& r) {
        return QRect(int(std::lround(r.x() / tx)), int(std::lround(r.y() / ty)), int(std::lround(r.width() / tx)),
                     int(std::lround(r.height() / ty)));
    };
    m_outline = px(t.outline);
    m_shadow = px(t.shadow);
    m_image = px(t.image);
    m_page = page;
    update();
}

void PreviewSheetArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The application-workspace colour behind the sheet.
    p.fillRect(rect(), palette().color(QPalette::Dark));
    if (m_outline.isEmpty())
        return;
    p.fillRect(m_shadow, Qt::black);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(m_outline.adjusted(0, 0, -1, -1));
    if (!m_page.isNull() && !m_image.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(m_image, m_page);
    }
}

PrintPreviewPane::PrintPreviewPane(PrintService* service, std::function<TileSource()> source, QWidget* parent)
    : QWidget(parent), m_service(service), m_source(std::move(source))
{
    tbrPrintPreview = new QToolBar(this);
    actFirst = tbrPrintPreview->addAction(QStringLiteral("First"));
    actFirst->setToolTip(QStringLiteral("First Page"));
    actPrevious = tbrPrintPreview->addAction(QStringLiteral("Previous"));
    actPrevious->setToolTip(QStringLiteral("Previous Page"));
    actNext = tbrPrintPreview->addAction(QStringLiteral("Next"));
    actNext->setToolTip(QStringLiteral("Next Page"));
    actLast = tbrPrintPreview->addAction(QStringLiteral("Last"));
    actLast->setToolTip(QStringLiteral("Last Page"));
    tbrPrintPreview->addSeparator();
    lblPageCap = new QLabel(QStringLiteral("Page"), this);
    tbrPrintPreview->addWidget(lblPageCap);
    txtPage = new QLineEdit(this);
    txtPage->setMaximumWidth(60);
    txtPage->installEventFilter(this);
    tbrPrintPreview->addWidget(txtPage);
    txtToPageCap = new QLabel(QStringLiteral("of 0"), this);
    tbrPrintPreview->addWidget(txtToPageCap);
    tbrPrintPreview->addSeparator();
    tbPreviewText = new QToolBar(this);
    actClose = tbPreviewText->addAction(QStringLiteral("Close"));
    actClose->setToolTip(QStringLiteral("Close Print Preview"));
    cmdPrint = new QToolButton(this);
    cmdPrint->setText(QStringLiteral("Print"));
    cmdPrint->setToolTip(QStringLiteral("Print Document"));
    cmdPrint->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(cmdPrint);
    actPrintCurrent = menu->addAction(QStringLiteral("Print Current Page"));
    actPrintCurrent->setObjectName(QStringLiteral("PrintCurrent"));
    cmdPrint->setMenu(menu);
    tbPreviewText->addWidget(cmdPrint);
    tbrPrintPreview->addWidget(tbPreviewText);

    sheet = new PreviewSheetArea(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbrPrintPreview);
    layout->addWidget(sheet, 1);
    setFocusPolicy(Qt::StrongFocus);

    connect(actFirst, &QAction::triggered, this, [this] { navigate(&PreviewNavigator::first); });
    connect(actPrevious, &QAction::triggered, this, [this] { navigate(&PreviewNavigator::previous); });
    connect(actNext, &QAction::triggered, this, [this] { navigate(&PreviewNavigator::next); });
    connect(actLast, &QAction::triggered, this, [this] { navigate(&PreviewNavigator::last); });
    connect(actClose, &QAction::triggered, this, [this] {
        m_nav.open(m_nav.pageCount());  // Next and Last enabled for the next opening
        syncButtons();
        emit closed();
    });
    connect(cmdPrint, &QToolButton::clicked, this, [this] {
        if (m_service)
            m_service->printAll(m_source(), window());
    });
    connect(actPrintCurrent, &QAction::triggered, this, [this] {
        if (m_service)
            m_service->printPages(m_source(), m_nav.page(), m_nav.page(), window());
    });
}

void PrintPreviewPane::open()
{
    m_nav.open(0);
    txtPage->setText(QStringLiteral("1"));
    showPage(1);
    // Page 1 is shown on opening whatever the count; only the count is new.
    m_nav.open(m_nav.pageCount());
    syncButtons();
}

void PrintPreviewPane::showPage(int page)
{
    if (!m_service)
        return;
    const TileResult r = m_service->previewPage(m_source(), page);
    m_nav.setPageCount(r.pageCount);
    txtToPageCap->setText(QStringLiteral("of ") + QString::number(r.pageCount));
    const TileLayout& l = r.layout;
    const double tpu = l.twipsPerUnit();
    const double tx = Units::screenTwipsPerPixelX(), ty = Units::screenTwipsPerPixelY();
    const PreviewSheet s = layoutPreviewSheet(int(sheet->width() * tx), int(sheet->height() * ty),
                                              l.paperWidthTwips(), l.paperHeightTwips(), l.printableWidth() * tpu,
                                              l.printableHeight() * tpu, l.marginXTwips(), l.marginYTwips(), 0);
    sheet->setSheet(s, r.previewImage);
    // However the page was chosen (buttons, keys, the page box), the
    // buttons show the navigator's state for it.
    syncButtons();
}

void PrintPreviewPane::navigate(bool (PreviewNavigator::*move)())
{
    const bool changed = (m_nav.*move)();
    syncButtons();
    if (!changed)
        return;
    txtPage->setText(QString::number(m_nav.page()));
    showPage(m_nav.page());
}

void PrintPreviewPane::syncButtons()
{
    actFirst->setEnabled(m_nav.firstEnabled());
    actPrevious->setEnabled(m_nav.previousEnabled());
    actNext->setEnabled(m_nav.nextEnabled());
    actLast->setEnabled(m_nav.lastEnabled());
}

void PrintPreviewPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const double tx = Units::screenTwipsPerPixelX(), ty = Units::screenTwipsPerPixelY();
    if (isVisible() && width() * tx > 3500 && height() * ty > 3500)
        showPage(m_nav.page());
}

bool PrintPreviewPane::handleKey(QKeyEvent* event)
{
    if (event->text() == QLatin1String("+"))
        navigate(&PreviewNavigator::next);
    else if (event->text() == QLatin1String("-"))
        navigate(&PreviewNavigator::previous);
    else if (event->key() == Qt::Key_Escape)
        actClose->trigger();
    else
        return false;
    event->accept();
    return true;
}

void PrintPreviewPane::keyPressEvent(QKeyEvent* event)
{
    // Other keys are left to the parents, ignored.
    if (!handleKey(event))
        event->ignore();
}

bool PrintPreviewPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPage && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleKey(key))
            return true;
        if (!PreviewNavigator::acceptsKey(key->key(), key->text()))
            return true;  // every other key is dropped
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const int page = m_nav.goTo(txtPage->text());
            if (page > 0) {
                txtPage->setText(QString::number(page));
                showPage(page);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
