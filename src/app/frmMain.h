#pragma once
#include <QMainWindow>

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(const QString& commandLine, QWidget* parent = nullptr);
    void LoadFile(int recentNumber, QString fileName, bool noAdd);
};
