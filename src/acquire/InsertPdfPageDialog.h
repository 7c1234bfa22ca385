#pragma once
#include "acquire/PdfPages.h"
#include "core/Units.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTimer;

// Insert PDF Page: the PDF (the one last opened, or chosen), its pages as
// thumbnails, and the resolution to render the chosen one at.
class InsertPdfPageDialog : public QDialog {
    Q_OBJECT
public:
    // unit: the main window's, for the page sizes shown.
    explicit InsertPdfPageDialog(Unit unit, QWidget* parent = nullptr);

    // Opens a PDF in the dialog; false (and the reason shown) when it cannot.
    bool setPdf(const QString& path);
    QString pdfPath() const { return m_pages.path(); }
    int pageCount() const { return m_pages.isOpen() ? m_pages.pageCount() : 0; }
    // From 1; 0 when none is chosen.
    int pageNumber() const;
    void setPageNumber(int pageNumber);
    double dpi() const;
    void setDpi(double dpi);
    // The message shown for a PDF that did not open; empty otherwise.
    QString errorText() const;

    void accept() override;

private:
    void browse();
    void renderNextThumbnail();
    void updateState();

    Unit m_unit;
    PdfPages m_pages;
    QLineEdit* m_pathEdit = nullptr;
    QListWidget* m_pageList = nullptr;
    QSpinBox* m_dpiBox = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_errorLabel = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QTimer* m_thumbnailTimer = nullptr;
    int m_nextThumbnail = 0;
};
