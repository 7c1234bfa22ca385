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
    // Shows the page's tile canvas and lays the sheet out.
    void showPage(int page);
    const PreviewNavigator& navigator() const { return m_nav; }
    // "+" and "-" page as Next and Previous, Esc closes; returns whether the
    // key was one of them (then it is accepted).
    bool handleKey(QKeyEvent* event);

    QAction* firstAction() const { return m_firstAction; }
    QAction* previousAction() const { return m_previousAction; }
    QAction* nextAction() const { return m_nextAction; }
    QAction* lastAction() const { return m_lastAction; }
    // The page box and, after it, "of N".
    QLineEdit* pageEdit() const { return m_pageEdit; }
    QLabel* pageCountLabel() const { return m_pageCountLabel; }
    QAction* closeAction() const { return m_closeAction; }
    // "Print" prints every page; its menu holds "Print Current Page".
    QToolButton* printButton() const { return m_printButton; }
    QAction* printCurrentAction() const { return m_printCurrentAction; }
    PreviewSheetArea* sheet() const { return m_sheet; }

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
    QToolBar* m_toolBar;
    QToolBar* m_textToolBar;  // the buttons shown as words: Close and Print
    QAction* m_firstAction;
    QAction* m_previousAction;
    QAction* m_nextAction;
    QAction* m_lastAction;
    QLabel* m_pageCaption;
    QLineEdit* m_pageEdit;
    QLabel* m_pageCountLabel;
    QAction* m_closeAction;
    QToolButton* m_printButton;
    QAction* m_printCurrentAction;
    PreviewSheetArea* m_sheet;
};
