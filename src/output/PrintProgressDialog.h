#pragma once
#include "output/TileRenderer.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of print and save jobs ("Tile Image"). Shown without
// blocking; its Cancel (or closing the window) cancels the job and hides
// the window at once.
class PrintProgressDialog : public QDialog, public TileProgress {
    Q_OBJECT
public:
    explicit PrintProgressDialog(QWidget* owner = nullptr);

    void start(int pageCount) override;
    void setLabel(const QString& text) override;
    void setValue(int value) override;
    void processEvents() override;
    void finish() override;
    bool cancelled() const override { return m_cancelled; }

    QLabel* pageLabel() const { return m_pageLabel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QPushButton* cancelButton() const { return m_cancelButton; }

    // How long start() waits for the window to be on screen.
    static constexpr int ExposeWaitMs = 2000;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_pageLabel;
    QProgressBar* m_progressBar;
    QPushButton* m_cancelButton;
    bool m_cancelled = false;
};
