/*
 * Lists the scanners and cameras that ScanDevices::list finds in a modal dialog and remembers the
 * chosen one through AcquireSettings. refresh() runs the search through a BackgroundTask, and
 * showDevices() receives the result: it fills the list, sets the status line, re-selects the
 * remembered device and emits devicesListed(). The Refresh and Select buttons stay disabled from
 * the start of a search until its result is shown.
 */
#include "acquire/SelectSourceDialog.h"

#include "acquire/AcquireSettings.h"
#include "acquire/BackgroundTask.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Bundles the device list and the error so the background search can hand both back as one result.
struct Found {
    QVector<ScanDevice> devices;
    QString error;
};
}

SelectSourceDialog::SelectSourceDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Source"));
    setModal(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("devices"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Select"));
    m_buttons->addButton(m_refresh, QDialogButtonBox::ActionRole);
    m_search = new BackgroundTask(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Scanners and cameras:"), this));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_buttons);
    resize(420, 300);

    connect(m_refresh, &QPushButton::clicked, this, &SelectSourceDialog::refresh);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &SelectSourceDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &SelectSourceDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &SelectSourceDialog::accept);
    // Starts the first search at once, so the list fills without the user pressing Refresh.
    refresh();
}

SelectSourceDialog::~SelectSourceDialog() = default;

void SelectSourceDialog::refresh()
{
    // A second Refresh while a search is still running is ignored rather than overlapping it.
    if (m_search->isBusy())
        return;
    m_list->clear();
    m_status->setText(QStringLiteral("Looking for scanners and cameras..."));
    // isSearching() also counts a disabled Refresh button as searching, so the span until
    // showDevices() re-enables it reports busy too.
    m_refresh->setEnabled(false);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    m_search->run<Found>(
        [] {
            Found f;
            f.devices = ScanDevices::list(&f.error);
            return f;
        },
        [this](const Found& f) { showDevices(f.devices, f.error); });
}

bool SelectSourceDialog::isSearching() const
{
    return m_search->isBusy() || !m_refresh->isEnabled();
}

void SelectSourceDialog::showDevices(const QVector<ScanDevice>& devices, const QString& error)
{
    m_devices = devices;
    m_list->clear();
    for (const ScanDevice& d : devices) {
        auto* item = new QListWidgetItem(d.label(), m_list);
        item->setData(Qt::UserRole, d.name);
        item->setToolTip(d.type);
    }
    // An error takes precedence over the no-device message; a non-empty list with no error clears
    // the status line.
    m_status->setText(!error.isEmpty() ? error : devices.isEmpty() ? ScanDevices::noDeviceMessage() : QString());
    m_refresh->setEnabled(true);
    // Re-selects the remembered device when it is listed; otherwise row 0 is chosen just below.
    setDeviceName(AcquireSettings::scanDevice());
    if (!m_list->currentItem() && m_list->count() > 0)
        m_list->setCurrentRow(0);
    // Select is enabled only when at least one device is listed.
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_list->count() > 0);
    emit devicesListed();
}

QString SelectSourceDialog::deviceName() const
{
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void SelectSourceDialog::setDeviceName(const QString& name)
{
    // With duplicate names the last match ends up current; an unknown name leaves the selection as
    // it was.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toString() == name)
            m_list->setCurrentRow(i);
}

QString SelectSourceDialog::statusText() const
{
    return m_status->text();
}

void SelectSourceDialog::accept()
{
    // Does nothing with no row selected, so the dialog stays open and no empty name is stored.
    if (deviceName().isEmpty())
        return;
    AcquireSettings::setScanDevice(deviceName());
    QDialog::accept();
}
