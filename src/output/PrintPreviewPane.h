#pragma once
#include "output/PreviewNavigator.h"
#include "output/TileRenderer.h"

#include <QImage>
#include <QWidget>
#include <functional>

class PrintService;
class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

// The sheet of paper with its shadow and the page image.
class PreviewSheetArea : public QWidget {
    Q_OBJECT
public:
    explicit PreviewSheetArea(QWidget* parent = nullptr);
    void setSheet(const PreviewSheet& twips, const QImage& page);
    QRect outlinePixels() const { return m_outline; }
    QRect imagePixels() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QRect m_outline, m_shadow, m_image;
    QImage m_page;
};

// Print preview: shown by the main window in place of the picture area.
// Its toolbar pages through the sheets, prints, and closes the preview;
// on Close the host restores the physical size, the zoomed view and rulers.
class PrintPreviewPane : public QWidget {
    Q_OBJECT
public:
    PrintPreviewPane(PrintService* service, std::function<TileSource()> source, QWidget* parent = nullptr);

    // Opening: page 1, First and Previous disabled.
    void open();
    // Shows page p (RenderTiles in preview mode) and lays the sheet out.
    void showPage(int page);
    const PreviewNavigator& navigator() const { return m_nav; }
    // "+" and "-" page as Next and Previous, Esc closes; returns whether the
    // key was one of them (then it is accepted).
    bool handleKey(QKeyEvent* event);

    QToolBar* tbrPrintPreview;
    QToolBar* tbPreviewText;
    QAction* actFirst;
    QAction* actPrevious;
    QAction* actNext;
    QAction* actLast;
    QLineEdit* txtPage;
    QLabel* lblPageCap;
    QLabel* txtToPageCap;
    QAction* actClose;
    QToolButton* cmdPrint;
    QAction* actPrintCurrent;
    PreviewSheetArea* sheet;

signals:
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void navigate(bool (PreviewNavigator::*move)());
    void syncButtons();

    PrintService* m_service;
    std::function<TileSource()> m_source;
    PreviewNavigator m_nav;
};
