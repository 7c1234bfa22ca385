#pragma once
#include <QMainWindow>

// The airfoil workshop's window.
class AirfoilWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit AirfoilWindow(QWidget* parent = nullptr);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;
};
