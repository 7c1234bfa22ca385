/*
 * Declares the airfoil main window, which signals closed() whenever a close event arrives.
 */
#pragma once
#include <QMainWindow>

// The airfoil workshop's window.
class frmAirfoil : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAirfoil(QWidget* parent = nullptr);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;
};
