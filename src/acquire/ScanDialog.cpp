/*
 * Runs a modal dialog that lists scanning devices, shows the chosen device's modes, resolutions
 * and area, and runs one scan at a time. Reading the device list and a device's options goes
 * through m_task in two steps: a lambda that only builds a Found or Opened value, and a callback
 * that fills the widgets from it; m_reading is true between the two. A scan is a ScanJob held in
 * m_job, whose progress drives the bar and whose finished signal ends in onScanFinished.
 * updateControls runs after every change of m_reading or m_job, so no setting can be edited and no
 * second scan started while either is busy. Cancel or Escape stops a running scan rather than
 * closing the dialog.
 */
#include "acquire/ScanDialog.h"

#include "acquire/AcquireJob.h"
#include "acquire/AcquireSettings.h"
#include "acquire/BackgroundTask.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The outcome of listing devices, carried from the listing lambda to the callback that fills the
// device box; error is only consulted when devices is empty.
struct Found {
    QVector<ScanDevice> devices;
    QString error;
};
// The outcome of opening one device: its options on success, else the scanner's error message.
struct Opened {
    ScannerOptions options;
    QString error;
};
}

ScanDialog::ScanDialog(Unit unit, QWidget* parent) : QDialog(parent), m_unit(unit)
{
    setWindowTitle(QStringLiteral("Scan or Capture Image"));
    setModal(true);

    m_deviceBox = new QComboBox(this);
    m_deviceBox->setObjectName(QStringLiteral("device"));
    m_modeBox = new QComboBox(this);
    m_modeBox->setObjectName(QStringLiteral("mode"));
    m_resolutionBox = new QComboBox(this);
    m_resolutionBox->setObjectName(QStringLiteral("resolution"));
    m_resolutionBox->setEditable(true);
    // Typed resolutions are limited to whole numbers from 1 to 100000; showOptions later makes the
    // box editable only for devices that offer a range.
    m_resolutionBox->setValidator(new QIntValidator(1, 100000, m_resolutionBox));
    // Builds one area spin box in the dialog's unit, with one decimal for millimetres and two
    // otherwise, and the unit's symbol as suffix; its range stays at the spin box default until
    // showOptions sets it from the device's full area.
    auto box = [this](const char* name) {
        auto* b = new QDoubleSpinBox(this);
        b->setObjectName(QLatin1String(name));
        b->setDecimals(m_unit == Unit::Millimetre ? 1 : 2);
        b->setSuffix(QLatin1Char(' ') + Units::symbol(m_unit));
        return b;
    };
    m_left = box("left");
    m_top = box("top");
    m_width = box("width");
    m_height = box("height");
    m_fullArea = new QPushButton(QStringLiteral("&Full Area"), this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(this);
    m_scanButton = buttons->addButton(QStringLiteral("&Scan"), QDialogButtonBox::AcceptRole);
    m_scanButton->setObjectName(QStringLiteral("scan"));
    m_scanButton->setDefault(true);
    m_closeButton = buttons->addButton(QDialogButtonBox::Cancel);
    m_closeButton->setObjectName(QStringLiteral("cancel"));
    m_task = new BackgroundTask(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Device:"), m_deviceBox);
    form->addRow(QStringLiteral("&Mode:"), m_modeBox);
    auto* resolutionRow = new QHBoxLayout;
    resolutionRow->addWidget(m_resolutionBox, 1);
    resolutionRow->addWidget(new QLabel(QStringLiteral("dpi"), this));
    auto* resolutionLabel = new QLabel(QStringLiteral("&Resolution:"), this);
    resolutionLabel->setBuddy(m_resolutionBox);
    form->addRow(resolutionLabel, resolutionRow);
    auto* area = new QGridLayout;
    area->addWidget(new QLabel(QStringLiteral("Left:"), this), 0, 0);
    area->addWidget(m_left, 0, 1);
    area->addWidget(new QLabel(QStringLiteral("Top:"), this), 0, 2);
    area->addWidget(m_top, 0, 3);
    area->addWidget(new QLabel(QStringLiteral("Width:"), this), 1, 0);
    area->addWidget(m_width, 1, 1);
    area->addWidget(new QLabel(QStringLiteral("Height:"), this), 1, 2);
    area->addWidget(m_height, 1, 3);
    area->addWidget(m_fullArea, 2, 3);
    form->addRow(QStringLiteral("Area:"), area);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_progress);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    connect(m_fullArea, &QPushButton::clicked, this, &ScanDialog::useFullArea);
    connect(m_scanButton, &QPushButton::clicked, this, &ScanDialog::startScan);
    connect(m_closeButton, &QPushButton::clicked, this, &ScanDialog::reject);
    // activated fires only when the user picks an entry, not when code sets the index, so
    // setDeviceName and findDevices call readOptions themselves.
    connect(m_deviceBox, &QComboBox::activated, this, &ScanDialog::readOptions);
    // Starts the device search at once; ready is emitted when the list, and then the chosen
    // device's options, are shown.
    findDevices();
}

ScanDialog::~ScanDialog()
{
    // A scan still running when the dialog goes is told to stop before m_job, and with it the job,
    // is destroyed.
    if (m_job)
        m_job->cancel();
}

bool ScanDialog::isBusy() const
{
    return m_reading;
}

bool ScanDialog::isScanning() const
{
    return m_job != nullptr;
}

QString ScanDialog::statusText() const
{
    return m_status->text();
}

void ScanDialog::setStatus(const QString& text, bool isError)
{
    m_status->setText(text);
    // Errors show in dark red; an empty style sheet puts the normal colour back for the next
    // message.
    m_status->setStyleSheet(isError ? QStringLiteral("color: #b00000") : QString());
}

void ScanDialog::findDevices()
{
    // Set before the search starts so updateControls disables every setting and the Scan button
    // until the callback clears it.
    m_reading = true;
    setStatus(QStringLiteral("Looking for scanners and cameras..."));
    updateControls();
    m_task->run<Found>(
        [] {
            Found f;
            f.devices = ScanDevices::list(&f.error);
            return f;
        },
        [this](const Found& f) {
            m_reading = false;
            m_deviceBox->clear();
            for (const ScanDevice& d : f.devices)
                m_deviceBox->addItem(d.label(), d.name);
            if (f.devices.isEmpty()) {
                // With no device, a listing error wins over the general hint, and ready is emitted
                // here because readOptions will not run.
                setStatus(f.error.isEmpty() ? ScanDevices::noDeviceMessage() : f.error, true);
                updateControls();
                emit ready();
                return;
            }
            const int chosen = m_deviceBox->findData(AcquireSettings::scanDevice());
            // The remembered device when it is still listed; findData gives -1 otherwise, and
            // std::max turns that into the first device.
            m_deviceBox->setCurrentIndex(std::max(chosen, 0));
            readOptions();
        });
}

void ScanDialog::readOptions()
{
    const QString device = deviceName();
    // With no device selected there is nothing to open, and m_reading stays as it is.
    if (device.isEmpty())
        return;
    m_reading = true;
    setStatus(QStringLiteral("Opening %1...").arg(m_deviceBox->currentText()));
    updateControls();
    m_task->run<Opened>(
        [device] {
            Opened o;
            Scanner scanner;
            if (scanner.open(device))
                o.options = scanner.options();
            else
                o.error = scanner.error();
            return o;
        },
        [this](const Opened& o) { showOptions(o.options, o.error); });
}

void ScanDialog::showOptions(const ScannerOptions& options, const QString& error)
{
    m_reading = false;
    // Kept for setArea, settings, startScan and updateControls, which consult hasArea or
    // fullAreaMm.
    m_options = options;
    m_modeBox->clear();
    for (const QString& mode : options.modes)
        m_modeBox->addItem(ScanImport::modeLabel(mode), mode);
    const QString remembered = AcquireSettings::scanMode();
    // The mode used last time wins only if this device lists it; otherwise the device's current
    // mode is selected.
    setMode(options.modes.contains(remembered) ? remembered : options.mode);

    m_resolutionBox->clear();
    for (double dpi : ScanImport::resolutionChoices(options))
        m_resolutionBox->addItem(QString::number(dpi), dpi);
    // Only a device with a resolution range accepts typed values; a device with a list is limited
    // to its entries.
    m_resolutionBox->setEditable(options.resolutionRange);
    setResolution(ScanImport::startResolution(options, AcquireSettings::scanResolution()));

    // k turns millimetres into the dialog's unit: units per inch over millimetres per inch.
    const double k = Units::unitsPerInch(m_unit) / Units::MmPerInch;
    const QRectF full = options.fullAreaMm;
    // Left and width share the glass's right edge as their upper bound, top and height its bottom
    // edge; whether left plus width still fits is settled by Scanner::apply, which clips the area
    // to the glass.
    for (QDoubleSpinBox* b : {m_left, m_width})
        b->setRange(0, full.right() * k);
    for (QDoubleSpinBox* b : {m_top, m_height})
        b->setRange(0, full.bottom() * k);
    // Resetting to the full area after every device change drops any area chosen for the previous
    // device.
    useFullArea();
    // An empty error clears the "Opening..." text instead of showing a message.
    setStatus(error, !error.isEmpty());
    updateControls();
    emit ready();
}

void ScanDialog::useFullArea()
{
    setArea(QRectF());
}

QString ScanDialog::deviceName() const
{
    return m_deviceBox->currentData().toString();
}

void ScanDialog::setDeviceName(const QString& name)
{
    const int i = m_deviceBox->findData(name);
    // Only a different, listed device triggers a fresh options read; an unknown name or the
    // current device leaves everything as it is.
    if (i >= 0 && i != m_deviceBox->currentIndex()) {
        m_deviceBox->setCurrentIndex(i);
        readOptions();
    }
}

void ScanDialog::setMode(const QString& saneMode)
{
    const int i = m_modeBox->findData(saneMode);
    if (i >= 0)
        m_modeBox->setCurrentIndex(i);
}

void ScanDialog::setResolution(double dpi)
{
    // findData matches the stored double exactly, so 300 finds the entry 300; a value that is not
    // listed is typed in only when the box is editable, else the selection stays.
    const int i = m_resolutionBox->findData(dpi);
    if (i >= 0)
        m_resolutionBox->setCurrentIndex(i);
    else if (m_resolutionBox->isEditable())
        m_resolutionBox->setEditText(QString::number(dpi));
}

void ScanDialog::setArea(const QRectF& area)
{
    const double k = Units::unitsPerInch(m_unit) / Units::MmPerInch;
    const QRectF full = m_options.fullAreaMm;
    // An empty rect means the device's full area, converted from millimetres with k; a non-empty
    // one is taken as already in the dialog's unit.
    const QRectF shown = area.isEmpty() ? QRectF(full.topLeft() * k, full.size() * k) : area;
    m_left->setValue(shown.left());
    m_top->setValue(shown.top());
    m_width->setValue(shown.width());
    m_height->setValue(shown.height());
}

ScanSettings ScanDialog::settings() const
{
    ScanSettings s;
    s.mode = m_modeBox->currentData().toString();
    // The box's text is read, so a typed value counts as well as a chosen one; text that is no
    // number gives 0.
    s.resolution = m_resolutionBox->currentText().toDouble();
    // The area is filled in only when the device lets it be chosen; otherwise areaMm keeps its
    // default.
    if (m_options.hasArea) {
        const double toMm = Units::MmPerInch / Units::unitsPerInch(m_unit);
        s.areaMm = QRectF(m_left->value() * toMm, m_top->value() * toMm, m_width->value() * toMm,
                          m_height->value() * toMm);
    }
    return s;
}

void ScanDialog::startScan()
{
    if (m_job || m_reading || deviceName().isEmpty())
        return;
    const ScanSettings s = settings();
    // Checked before any job is made, so a zero width or height only shows a message.
    if (m_options.hasArea && s.areaMm.isEmpty()) {
        setStatus(QStringLiteral("The area to scan has no width or no height."), true);
        return;
    }
    // Cleared so that picture() never returns the result of an earlier attempt.
    m_result = AcquiredPicture();
    m_job = std::make_unique<ScanJob>(deviceName(), s, m_unit);
    connect(m_job.get(), &AcquireJob::progressChanged, this, [this](int percent) {
        // An unknown length shows a moving bar.
        m_progress->setRange(0, percent < 0 ? 0 : 100);
        if (percent >= 0)
            m_progress->setValue(percent);
    });
    // Queued, so onScanFinished runs from the dialog's event loop after the emitting code has
    // returned, since it destroys the job that emitted the signal.
    connect(m_job.get(), &AcquireJob::finished, this, &ScanDialog::onScanFinished, Qt::QueuedConnection);
    // The bar is reset from any moving state the previous scan left behind.
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    setStatus(QStringLiteral("Scanning..."));
    m_job->start();
    updateControls();
}

void ScanDialog::cancelScan()
{
    if (!m_job)
        return;
    setStatus(QStringLiteral("Cancelling..."));
    m_job->cancel();
}

void ScanDialog::onScanFinished()
{
    // A second delivery after the job is gone does nothing.
    if (!m_job)
        return;
    // Waits on the job before its result is taken.
    m_job->wait(-1);
    const AcquiredPicture picture = m_job->result();
    // Read before anything else changes; the controls were disabled during the scan, so these are
    // the settings the picture was made with.
    const ScanSettings used = settings();
    m_job.reset();
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    updateControls();
    // Emitted before the outcome is handled, for cancelled, failed and successful scans alike.
    emit scanFinished();
    // A cancelled or failed scan leaves the dialog open with its settings as they were, ready for
    // another attempt.
    if (picture.cancelled) {
        setStatus(QStringLiteral("The scan was cancelled."));
        return;
    }
    if (!picture.isValid()) {
        setStatus(picture.error, true);
        return;
    }
    m_result = picture;
    // Only a picture that arrived makes the device, mode and resolution the defaults for next
    // time.
    AcquireSettings::setScanDevice(deviceName());
    AcquireSettings::setScanMode(used.mode);
    AcquireSettings::setScanResolution(used.resolution);
    QDialog::accept();
}

// Both the Cancel button and QDialog's own Escape handling end up here.
void ScanDialog::reject()
{
    // While scanning, Cancel stops the scan and the dialog stays.
    if (m_job) {
        cancelScan();
        return;
    }
    QDialog::reject();
}

void ScanDialog::updateControls()
{
    // Every setting waits for both the device reading and any scan to finish.
    const bool idle = !m_job && !m_reading;
    const bool hasDevice = !deviceName().isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{m_deviceBox, m_modeBox, m_resolutionBox})
        w->setEnabled(idle && hasDevice);
    for (QWidget* w : std::initializer_list<QWidget*>{m_left, m_top, m_width, m_height, m_fullArea})
        w->setEnabled(idle && hasDevice && m_options.hasArea);
    // Overrides the line above for the mode box: it follows whether the device listed any modes,
    // not whether a device is selected.
    m_modeBox->setEnabled(idle && m_modeBox->count() > 0);
    m_scanButton->setEnabled(idle && hasDevice);
    // The same button closes the dialog when idle and, through reject, cancels a scan while one
    // runs.
    m_closeButton->setText(m_job ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}
