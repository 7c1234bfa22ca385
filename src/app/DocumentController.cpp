/*
 * Keeps the list of open documents, the tab strip and the shared ViewController in step. Each
 * Document stores its own picture, zoom text, physical size and unit. Signals from the view write
 * changes into the current document, and activateCurrentDocument pushes a document's values back
 * into the view when it becomes current. Closing goes through DocumentList with hooks that ask,
 * save and record, then remove tabs whose slot is gone. Sizes and units are recorded through
 * DocumentRecords, and its messages are passed on as messageRequested.
 */
#include "app/DocumentController.h"

#include "core/FileUtils.h"
#include "formats/ImageCodec.h"
#include "records/DocumentRecords.h"
#include "view/widgets/PictureView.h"
#include "view/widgets/ScaleController.h"
#include "view/widgets/ViewController.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTabBar>

DocumentController::DocumentController(ViewController& view, DocumentRecords& records, QWidget* window,
                                       QObject* parent)
    : QObject(parent), m_view(view), m_records(records), m_window(window)
{
    createTabBar();
    // Each document keeps its own zoom and physical size, in its own unit.
    connect(&m_view, &ViewController::zoomChanged, this, [this](int percent) {
        // Zoom is kept as text, which activateCurrentDocument parses back.
        if (Document* d = current())
            d->zoomText = QString::number(percent);
    });
    connect(&m_view, &ViewController::scaleChanged, this, [this](float width, float height, Unit unit) {
        if (Document* d = current()) {
            d->scaleWidth = width;
            d->scaleHeight = height;
            d->unit = unit;
        }
    });
}

void DocumentController::createTabBar()
{
    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("documentTabs"));
    // Tabs sit along the bottom edge, sized to their text rather than stretched.
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    m_view.setTabStrip(m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // Ignores indices out of range or already current, so a tab that follows the list's own
        // selection does not activate the document a second time.
        if (index >= 0 && index < m_documents.count() && index != m_documents.currentIndex()) {
            m_documents.select(index);
            activateCurrentDocument();
        }
    });
    connect(m_tabs, &QWidget::customContextMenuRequested, this, &DocumentController::showTabMenu);
}

void DocumentController::addDocument(const QString& name, const QString& path)
{
    QString shownName = name;
    const int index = m_documents.add(shownName, path, m_view.picture());
    Document& d = m_documents.at(index);
    // The new document takes the view's current size and unit, so a fresh tab keeps what is on
    // screen.
    d.scaleWidth = m_view.scale().physicalWidth();
    d.scaleHeight = m_view.scale().physicalHeight();
    d.unit = m_view.scale().unit();
    // A new document without a file starts without notes.
    if (path.isEmpty())
        m_records.clearNotes();
    // Tells activateCurrentDocument not to reload the view, which already shows this picture; the
    // flag is cleared there.
    m_addingDocument = true;
    {
        // Signals are blocked so currentChanged does not run the selection handler while the tab
        // is added. The tab data holds the document's slot, so removeClosedTabs can match tabs to
        // documents after indices shift.
        const QSignalBlocker block(m_tabs);
        const int tab = m_tabs->addTab(d.name);
        m_tabs->setTabData(tab, d.slot);
        m_tabs->setTabToolTip(tab, d.path);
        m_tabs->setCurrentIndex(tab);
    }
    activateCurrentDocument();
    m_tabs->show();
    arrangeWorkspace();
    emit documentsChanged();
}

void DocumentController::activateCurrentDocument()
{
    Document* d = current();
    if (!d)
        return;
    if (!m_addingDocument) {
        m_view.setPicture(d->picture);
        // The size in the unit it was given in: the record's unit may be
        // older than this session's, and must not change the size.
        m_view.setUnit(d->unit);
        // Set after the unit, so the size is read in the document's own unit.
        m_view.scale().setPhysicalSize(d->scaleWidth, d->scaleHeight);
        bool ok = false;
        const int zoom = d->zoomText.toInt(&ok);
        // A zoom text that is not a whole number leaves the zoom as it is.
        if (ok)
            m_view.pictureView().setZoomValue(zoom);
        // The notes are not kept per document: they come from the record.
        m_records.load(d->path);
        reportRecordMessages();
        m_view.scale().fullWidthMeasurement();
    }
    m_addingDocument = false;
    emit currentDocumentChanged();
    m_view.pictureView().updateStatusText();
    m_view.pictureView().refreshZoom();
}

void DocumentController::showNoDocument()
{
    m_view.showNoDocument();
    emit currentDocumentChanged();
    m_tabs->hide();
    m_view.pictureView().updateStatusText();
}

void DocumentController::arrangeWorkspace()
{
    // The strip is hidden while there are no tabs.
    m_tabs->setVisible(m_tabs->count() > 0);
    m_view.pictureView().arrangeWorkspace();
}

void DocumentController::setPhysicalSize(float width, float height)
{
    m_view.scale().setPhysicalSize(width, height);
    // Also stored in the current document, so switching away and back restores it.
    if (Document* d = current()) {
        d->scaleWidth = width;
        d->scaleHeight = height;
    }
    m_view.pictureView().updateStatusText();
}

void DocumentController::showTabMenu(const QPoint& pos)
{
    // The tab under the pointer is selected first.
    int index = m_tabs->tabAt(pos);
    // A click beside all the tabs acts on the first one.
    if (index < 0)
        index = 0;
    // Changing the index fires currentChanged, which activates that document before the menu is
    // requested.
    if (index < m_documents.count() && index != m_documents.currentIndex())
        m_tabs->setCurrentIndex(index);
    emit tabMenuRequested(m_tabs->mapToGlobal(pos));
}

// ------------------------------------------------------------------ closing

void DocumentController::closeDocument()
{
    m_documents.closeCurrent(closeHooks());
}

void DocumentController::closeAllDocuments()
{
    m_documents.closeAll(closeHooks());
}

// The cancel flag is read and then cleared, so a later close starts fresh. Returns false when a
// save question was cancelled.
bool DocumentController::closeForExit()
{
    m_documents.closeAll(closeHooks());
    const bool cancelled = m_documents.closeCancelled();
    m_documents.clearCloseCancelled();
    return !cancelled;
}

DocumentList::CloseHooks DocumentController::closeHooks()
{
    DocumentList::CloseHooks h;
    // Recorded even when closed without saving.
    h.saveRecord = [this](const Document& d) { saveRecord(d); };
    // The askSave member, when set, is used instead of the message box.
    h.askSave = [this](const Document& d) { return askSave ? askSave(d) : askToSave(d); };
    h.saveAs = [this](Document& d) { return saveAsAndRecord(d); };
    h.afterRemove = [this] { removeClosedTabs(); };
    // Runs after the list picks another current document: the view is reloaded from it, and the
    // workspace is laid out again.
    h.reselect = [this] {
        activateCurrentDocument();
        arrangeWorkspace();
    };
    return h;
}

void DocumentController::removeClosedTabs()
{
    // Keep the tab strip in step with the list.
    const QSignalBlocker block(m_tabs);
    // Walks backwards, so removing a tab does not shift the tabs still to be checked.
    for (int i = m_tabs->count() - 1; i >= 0; --i)
        if (m_documents.indexOfSlot(m_tabs->tabData(i).toInt()) < 0)
            m_tabs->removeTab(i);
    if (m_documents.isEmpty())
        showNoDocument();
    else
        m_tabs->setCurrentIndex(m_documents.currentIndex());
    emit documentsChanged();
}

DocumentList::SaveAnswer DocumentController::askToSave(const Document& document)
{
    const auto answer = QMessageBox::warning(m_window, QStringLiteral("Mosarq"),
                                             QStringLiteral("Do you want to save the changes to ") + document.name,
                                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return DocumentList::SaveAnswer::Yes;
    if (answer == QMessageBox::No)
        return DocumentList::SaveAnswer::No;
    // Any other answer, such as closing the box, counts as Cancel.
    return DocumentList::SaveAnswer::Cancel;
}

// ------------------------------------------------------------------ saving

void DocumentController::saveCurrentDocumentAs()
{
    Document* d = current();
    if (!d)
        return;
    // Stops if the dialog was cancelled or the save failed; the tab text and tooltip change only
    // after success.
    if (!saveAsAndRecord(*d))
        return;
    m_tabs->setTabText(m_documents.currentIndex(), d->name);
    m_tabs->setTabToolTip(m_documents.currentIndex(), d->path);
    emit documentSaved(d->slot);
    emit currentDocumentChanged();
}

bool DocumentController::saveAsAndRecord(Document& document)
{
    // The saveDocumentAs member, when set, is used instead of the file dialog; the record is saved
    // only after a successful save.
    if (!(saveDocumentAs ? saveDocumentAs(document) : showSaveAsDialog(document)))
        return false;
    saveRecord(document);
    return true;
}

void DocumentController::saveRecord(const Document& document)
{
    m_records.save(document.path, document.scaleWidth, document.unit);
    reportRecordMessages();
}

void DocumentController::reportRecordMessages()
{
    for (const QString& text : m_records.takeMessages())
        emit messageRequested(text);
}

bool DocumentController::showSaveAsDialog(Document& document)
{
    const QString path = QFileDialog::getSaveFileName(m_window, QStringLiteral("Save As"), document.path);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    QString error;
    if (!ImageCodec::saveByExtension(document.picture, path, &error)) {
        emit messageRequested(QStringLiteral("The picture could not be saved.\n") + error);
        return false;
    }
    // Path, name and changed flag are updated only after the file has been written.
    document.path = path;
    document.name = FileUtils::fileTitle(path);
    document.changed = false;
    return true;
}
