#pragma once
#include "acquire/AcquiredPicture.h"
#include "acquire/Scanner.h"
#include "core/Units.h"

#include <QDialog>
#include <memory>

class BackgroundTask;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class ScanJob;

// Scan/Capture: the device, its mode, resolution and area, then one scan
// with its progress and a Cancel that stops the device. Accepted once a
// picture has arrived; picture() holds it.
class ScanDialog : public QDialog {
    Q_OBJECT
public:
    // unit: the main window's, for the area and the result's size.
    explicit ScanDialog(Unit unit, QWidget* parent = nullptr);
    ~ScanDialog() override;

    AcquiredPicture picture() const { return m_result; }
    // True while the devices or a device's options are being read.
    bool isBusy() const;
    bool isScanning() const;
    QString statusText() const;

    QString deviceName() const;
    void setDeviceName(const QString& name);
    void setMode(const QString& saneMode);
    void setResolution(double dpi);
    // In the dialog's unit; the full area when empty.
    void setArea(const QRectF& area);
    ScanSettings settings() const;

    void startScan();
    void cancelScan();

    void reject() override;

signals:
    // The devices are listed, or a device's options are shown.
    void ready();
    void scanFinished();

private:
    void findDevices();
    void readOptions();
    void showOptions(const ScannerOptions& options, const QString& error);
    void useFullArea();
    void onScanFinished();
    void setStatus(const QString& text, bool isError = false);
    void updateControls();

    Unit m_unit;
    ScannerOptions m_options;
    AcquiredPicture m_result;
    bool m_reading = false;
    QComboBox* m_deviceBox = nullptr;
    QComboBox* m_modeBox = nullptr;
    QComboBox* m_resolutionBox = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QPushButton* m_fullArea = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_scanButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    BackgroundTask* m_task = nullptr;
    std::unique_ptr<ScanJob> m_job;
};
