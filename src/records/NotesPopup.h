#pragma once
#include <QWidget>

class QLabel;

// The notes pop-up over the Recent Files list: a frameless tool-tip window
// that never takes the focus. At least 200 by 130 pixels; a note wider
// than half the screen wraps at half the screen's width.
class NotesPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 200;
    static constexpr int MinimumHeight = 130;

    explicit NotesPopup(QWidget* parent = nullptr);

    // Sets the text and sizes the window to it.
    void setText(const QString& text);
    QString text() const;
    // Shows it with its top left at the point, kept on the screen.
    void showAt(const QPoint& globalPos);

    // The window's size for a text: the label's one-line size, wrapped at
    // maxLabelWidth when wider, plus the margins and the title.
    static QSize sizeFor(const QString& text, const QFont& font, int maxLabelWidth, bool* wraps = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* m_label = nullptr;
};
