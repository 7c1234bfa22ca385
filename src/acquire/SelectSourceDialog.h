#pragma once
#include "acquire/Scanner.h"

#include <QDialog>

class BackgroundTask;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QPushButton;

// Select Source: the scanners and cameras SANE finds; the chosen one is
// remembered for Scan/Capture.
class SelectSourceDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectSourceDialog(QWidget* parent = nullptr);
    ~SelectSourceDialog() override;

    // Looks for devices again, off this thread; devicesListed() follows.
    void refresh();
    bool isSearching() const;
    QVector<ScanDevice> devices() const { return m_devices; }
    QString deviceName() const;
    void setDeviceName(const QString& name);
    // What the dialog says about the search ("No scanner or camera...").
    QString statusText() const;

    void accept() override;

signals:
    void devicesListed();

private:
    void showDevices(const QVector<ScanDevice>& devices, const QString& error);

    QVector<ScanDevice> m_devices;
    QListWidget* m_list = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_refresh = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    BackgroundTask* m_search = nullptr;
};
