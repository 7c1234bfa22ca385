#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The start-up splash: shown for 200 ms or until Continue.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    QTimer* tmrSplash = nullptr;
    QPushButton* cmdContinue = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblProductName = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
};
