#pragma once
#include "output/TileRenderer.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of print and save jobs ("Tile Image"). Shown without
// blocking; its Cancel sets PrintCancelled and closes the window at once.
class PrintProgressDialog : public QDialog, public TileProgress {
    Q_OBJECT
public:
    explicit PrintProgressDialog(QWidget* owner = nullptr);

    void start(int pageCount) override;
    void setLabel(const QString& text) override;
    void setValue(int value) override;
    void processEvents() override;
    void finish() override;

    QLabel* lblPrintProgress;
    QProgressBar* prgPrintProgress;
    QPushButton* cmdCancel;

    // How long Start waits for the window to be on screen.
    static constexpr int ExposeWaitMs = 2000;

protected:
    void closeEvent(QCloseEvent* event) override;
};
