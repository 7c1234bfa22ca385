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

    void Start(int pageCount) override;
    void SetLabel(const QString& text) override;
    void SetValue(int value) override;
    void ProcessEvents() override;
    void Finish() override;

    QLabel* lblPrintProgress;
    QProgressBar* prgPrintProgress;
    QPushButton* cmdCancel;

    // How long Start waits for the window to be on screen.
    static constexpr int ExposeWaitMs = 2000;

protected:
    void closeEvent(QCloseEvent* event) override;
};
