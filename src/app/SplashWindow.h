#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

// The start-up splash: shown for 200 ms or until Continue.
class SplashWindow : public QDialog {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTimer* m_closeTimer = nullptr;
    QPushButton* m_continueButton = nullptr;
};
