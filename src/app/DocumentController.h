#pragma once
#include "core/DocumentList.h"

#include <QObject>

#include <functional>

class DocumentRecords;
class QPoint;
class QTabBar;
class QWidget;
class ViewController;

// The open documents: the list, their tabs (the tab strip beside the
// horizontal scroll bar) and the working picture, which always shows the
// selected document.
class DocumentController : public QObject {
    Q_OBJECT
public:
    // records: the files' records, read when a document is selected and
    // written when it is closed or saved under a new name.
    DocumentController(ViewController& view, DocumentRecords& records, QWidget* window, QObject* parent = nullptr);

    QTabBar* tabBar() const { return m_tabs; }
    DocumentList& list() { return m_documents; }
    const DocumentList& list() const { return m_documents; }
    Document* current() { return m_documents.current(); }

    // Adds a document holding the working picture and selects it. An empty
    // name becomes "Untitled" and the document's number.
    void addDocument(const QString& name, const QString& path);
    // The selected document into the working picture: its picture, physical
    // size, unit and zoom, and the notes of its file's record.
    void activateCurrentDocument();
    // File, Close and Close All: changed documents ask to be saved.
    void closeDocument();
    void closeAllDocuments();
    // Closing the window: every document, stopping at a Cancel. False when
    // the user cancelled.
    bool closeForExit();
    void showNoDocument();
    // The tab strip and the picture area's scroll bars laid out.
    void arrangeWorkspace();
    void saveCurrentDocumentAs();
    // The selected document's physical size, shown at once.
    void setPhysicalSize(float width, float height);

    // Replaces the save prompt (tests, scripted use).
    std::function<DocumentList::SaveAnswer(const Document&)> askSave;
    // Replaces the Save As dialog; returns true when the document was written.
    std::function<bool(Document&)> saveDocumentAs;

signals:
    void documentsChanged();
    // Another document is selected, or none is left, or it was renamed.
    void currentDocumentChanged();
    void messageRequested(const QString& text);
    // The selected document was written to its file (Save As).
    void documentSaved(int slot);
    // A tab's context menu, after the tab under the pointer was selected.
    void tabMenuRequested(const QPoint& globalPos);

private:
    void createTabBar();
    void showTabMenu(const QPoint& pos);
    DocumentList::CloseHooks closeHooks();
    void removeClosedTabs();
    DocumentList::SaveAnswer askToSave(const Document& document);
    bool showSaveAsDialog(Document& document);
    // Save As, then the record of the new path.
    bool saveAsAndRecord(Document& document);
    void saveRecord(const Document& document);
    void reportRecordMessages();

    ViewController& m_view;
    DocumentRecords& m_records;
    QWidget* m_window;
    DocumentList m_documents;
    QTabBar* m_tabs = nullptr;
    // While addDocument selects the new tab, the working picture already
    // holds the document's picture.
    bool m_addingDocument = false;
};
