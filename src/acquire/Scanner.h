#pragma once
#include "acquire/AcquiredPicture.h"

#include <QImage>
#include <QMutex>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>

// Scanners and cameras through SANE.

// SANE is set up once for the process while any session lives and shut
// down with the last one. Create one per job; it is cheap after the first.
class SaneSession {
public:
    SaneSession();
    ~SaneSession();
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }

private:
    bool m_valid = false;
    QString m_error;
};

struct ScanDevice {
    QString name;  // what SANE opens it by, e.g. "test:0"
    QString vendor;
    QString model;
    QString type;
    // "Vendor Model (name)", for lists.
    QString label() const;
};

namespace ScanDevices {
// The devices every backend finds, local and on the network. Runs as long
// as the backends take to look, so call it off the user-interface thread.
// Empty with *error set when SANE itself fails; empty without error when
// there simply is none.
QVector<ScanDevice> list(QString* error = nullptr);
// The message for an empty list.
QString noDeviceMessage();
}

// The choices one device offers, as it reports them.
struct ScannerOptions {
    QStringList modes;          // e.g. "Color", "Gray", "Lineart"
    QString mode;
    QVector<double> resolutions;  // the values offered, or (for a range) min..max
    bool resolutionRange = false; // resolutions = {min, max, step}
    double resolution = 0;
    QRectF fullAreaMm;          // the largest area, mm from the glass's corner
    QRectF areaMm;              // the area set now
    bool hasArea = false;
};

// What to scan: an empty or zero value keeps the device's own setting.
struct ScanSettings {
    QString mode;
    double resolution = 0;
    QRectF areaMm;
};

struct ScanResult {
    QImage image;
    double dpiX = 0;
    double dpiY = 0;
    bool cancelled = false;
    QString error;
};

// One opened device. Everything but cancel() is called from one thread.
class Scanner {
public:
    Scanner();
    ~Scanner();
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    bool open(const QString& deviceName);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    QString error() const { return m_error; }

    ScannerOptions options() const;
    // Sets mode, then resolution (the nearest the device offers), then area
    // (clipped to the glass). False with error() when the device refuses.
    bool apply(const ScanSettings& settings);

    // Acquires one image into memory, calling progress (0..100, or -1 when
    // the device does not know how long the image is) as data arrive.
    ScanResult scan(const std::function<void(int percent)>& progress = {});
    // Stops a running scan at once; safe from any thread.
    void cancel();

    // Option access by SANE name, for the few options beyond the common ones.
    bool setOption(const char* name, const QString& value);
    bool setOption(const char* name, double value);

private:
    int optionIndex(const char* name) const;
    bool readNumber(int index, double* value) const;
    bool writeNumber(int index, double value);
    QString readString(int index) const;

    void* m_handle = nullptr;  // SANE_Handle
    SaneSession* m_session = nullptr;
    QString m_error;
    QMutex m_cancelMutex;       // keeps the handle alive while cancel() uses it
    std::atomic_bool m_cancelled{false};
};

namespace ScanImport {
// A scan as an untitled picture: its physical size is its pixels over the
// scan resolution, in unit (a 300 dpi scan 2480 pixels wide is 210 mm).
AcquiredPicture toPicture(const ScanResult& scan, Unit unit);
// "Colour", "Grey", "Line art" for SANE's own mode names; others as they are.
QString modeLabel(const QString& saneMode);
// The resolutions to offer: the device's list, or the usual ones within its
// range together with its ends and its current value, rising.
QVector<double> resolutionChoices(const ScannerOptions& options);
// The resolution to start with: the remembered one when the device offers
// it, else the device's current one when it is one the device offers (some
// report a value outside their own range), else the offer nearest 300 dpi.
double startResolution(const ScannerOptions& options, double remembered);
}
