/*
 * Drives scanners and cameras through SANE: it lists devices, opens one, reads and writes its
 * options and pulls one picture from it. SaneSession counts users in g_sessions under saneLock so
 * that sane_init runs for the first and sane_exit for the last, and each listing and each open
 * Scanner holds a session for as long as it needs the library. A Scanner is used as open, then
 * options or apply, then scan; cancel may come from another thread and is kept apart from open and
 * close by m_cancelMutex. scan assembles the bytes sane_read returns into rows, and layoutFor and
 * storeRow decide how each row lands in a QImage, whether from one frame or from three colour
 * frames. The ScanImport functions turn a result into an AcquiredPicture and choose the
 * resolutions the dialog offers.
 */
#include "acquire/Scanner.h"

#include "formats/MemoryBudget.h"

#include <QMutexLocker>
#include <QScreen>
#include <QGuiApplication>
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// sane_init and sane_exit are not re-entrant, and neither is device
// listing: one lock for all of them.
QMutex& saneLock()
{
    static QMutex lock;
    return lock;
}
// Number of live, valid sessions; read and changed only under saneLock.
int g_sessions = 0;

// Turns the SANE statuses a user can act on into plain advice; any other status keeps SANE's own
// text.
QString statusText(SANE_Status status)
{
    switch (status) {
    case SANE_STATUS_NO_DOCS:
        return QStringLiteral("There is no document in the feeder.");
    case SANE_STATUS_JAMMED:
        return QStringLiteral("The paper is jammed in the scanner.");
    case SANE_STATUS_COVER_OPEN:
        return QStringLiteral("The scanner's cover is open.");
    case SANE_STATUS_DEVICE_BUSY:
        return QStringLiteral("The scanner is in use by another program.");
    case SANE_STATUS_ACCESS_DENIED:
        return QStringLiteral("You do not have permission to use the scanner.");
    case SANE_STATUS_NO_MEM:
        return QStringLiteral("There is not enough memory for the scan.");
    default:
        return QStringLiteral("The scanner reports: %1.").arg(QString::fromLocal8Bit(sane_strstatus(status)));
    }
}

// How one frame's rows land in the picture.
struct Layout {
    // Invalid when the frame's kind or depth cannot be stored, which scan reports as a kind of
    // picture it does not read.
    QImage::Format format = QImage::Format_Invalid;
    int channels = 1;  // samples per pixel in the frame
    int channel = -1;  // for one-colour frames of a three-pass scan: which one
};

Layout layoutFor(const SANE_Parameters& p)
{
    Layout l;
    switch (p.format) {
    case SANE_FRAME_GRAY:
        // Grey frames keep their depth: line art becomes a one-bit picture, and 16-bit stays
        // 16-bit.
        l.format = p.depth == 1 ? QImage::Format_Mono : p.depth == 16 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8;
        break;
    case SANE_FRAME_RGB:
        l.format = QImage::Format_RGB888;
        l.channels = 3;
        break;
    case SANE_FRAME_RED:
    case SANE_FRAME_GREEN:
    case SANE_FRAME_BLUE:
        l.format = QImage::Format_RGB888;
        // Red, green and blue frames are consecutive in SANE's enum, giving channel 0, 1 or 2, the
        // byte offset of that colour in an RGB888 pixel.
        l.channel = int(p.format) - int(SANE_FRAME_RED);
        break;
    default:
        break;
    }
    // Any other depth makes every frame kind unreadable, RGB included.
    if (p.depth != 1 && p.depth != 8 && p.depth != 16)
        l.format = QImage::Format_Invalid;
    return l;
}

// Sample i of a row of the given depth, as 0..255.
inline uchar sample(const uchar* row, qsizetype i, int depth)
{
    if (depth == 8)
        return row[i];
    if (depth == 16) {
        quint16 v;
        std::memcpy(&v, row + 2 * i, 2);  // the host's byte order
        // Keeps the high byte: 0xABCD becomes 0xAB.
        return uchar(v >> 8);
    }
    // One bit: set means no light (black), as for line art.
    return (row[i >> 3] & (0x80 >> (i & 7))) ? 0 : 255;
}

void storeRow(QImage& image, int y, const uchar* row, const SANE_Parameters& p, const Layout& l)
{
    uchar* out = image.scanLine(y);
    const int w = image.width();
    if (l.format == QImage::Format_Mono || l.format == QImage::Format_Grayscale8 ||
        l.format == QImage::Format_Grayscale16) {
        // Grey rows already match QImage's sample layout, so they are copied whole; the smaller of
        // the two line lengths keeps the copy within both QImage's padded line and the row SANE
        // sent.
        std::memcpy(out, row, size_t(std::min<qsizetype>(image.bytesPerLine(), p.bytes_per_line)));
        return;
    }
    // A colour frame of a three-pass scan writes only its own channel, leaving the other two as
    // earlier frames or the zero fill left them.
    if (l.channel >= 0) {
        for (int x = 0; x < w; ++x)
            out[3 * x + l.channel] = sample(row, x, p.depth);
        return;
    }
    // Eight-bit RGB already is RGB888, three bytes a pixel.
    if (p.depth == 8) {
        std::memcpy(out, row, size_t(3 * w));
        return;
    }
    // 16-bit or 1-bit RGB is converted sample by sample, three per pixel.
    for (qsizetype i = 0; i < qsizetype(3) * w; ++i)
        out[i] = sample(row, i, p.depth);
}
} // namespace

SaneSession::SaneSession()
{
    // The lock makes the count and sane_init one step, so two threads cannot both see 0 and
    // initialise twice.
    QMutexLocker lock(&saneLock());
    if (g_sessions == 0) {
        SANE_Int version = 0;
        const SANE_Status status = sane_init(&version, nullptr);
        // A failed init leaves m_valid false and the count unchanged, so the destructor releases
        // nothing.
        if (status != SANE_STATUS_GOOD) {
            m_error = QStringLiteral("Scanners cannot be used: %1.").arg(QString::fromLocal8Bit(sane_strstatus(status)));
            return;
        }
    }
    ++g_sessions;
    m_valid = true;
}

SaneSession::~SaneSession()
{
    if (!m_valid)
        return;
    QMutexLocker lock(&saneLock());
    // The last session out shuts SANE down; a later session initialises it again.
    if (--g_sessions == 0)
        sane_exit();
}

QString ScanDevice::label() const
{
    // Vendor and model when known, with the SANE name in brackets; the name alone when both are
    // empty.
    const QString product = QStringList{vendor, model}.join(QLatin1Char(' ')).trimmed();
    return product.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(product, name);
}

namespace ScanDevices {
QVector<ScanDevice> list(QString* error)
{
    QVector<ScanDevice> devices;
    // The session keeps SANE initialised while the list is read, and is released at return, after
    // devices holds copies of every string.
    SaneSession session;
    if (!session.isValid()) {
        if (error)
            *error = session.error();
        return devices;
    }
    QMutexLocker lock(&saneLock());
    const SANE_Device** found = nullptr;
    // SANE_FALSE asks for network devices as well as local ones.
    const SANE_Status status = sane_get_devices(&found, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        if (error)
            *error = statusText(status);
        return devices;
    }
    // The array SANE returns ends with a null entry.
    for (int i = 0; found && found[i]; ++i) {
        const SANE_Device* d = found[i];
        devices.append({QString::fromLocal8Bit(d->name), QString::fromLocal8Bit(d->vendor),
                        QString::fromLocal8Bit(d->model), QString::fromLocal8Bit(d->type)});
    }
    return devices;
}

QString noDeviceMessage()
{
    return QStringLiteral("No scanner or camera was found.\n"
                          "Check that it is switched on and connected, and that SANE supports it (scanimage -L lists what SANE finds).");
}
}

Scanner::Scanner() = default;

Scanner::~Scanner()
{
    close();
}

bool Scanner::open(const QString& deviceName)
{
    // Reopening closes whatever was open and clears the error and the cancel flag of the last
    // scan.
    close();
    m_error.clear();
    m_cancelled = false;
    // Each open Scanner owns its own session, deleted in close or on failure.
    auto* session = new SaneSession;
    if (!session->isValid()) {
        m_error = session->error();
        delete session;
        return false;
    }
    SANE_Handle handle = nullptr;
    SANE_Status status;
    {
        QMutexLocker lock(&saneLock());
        // sane_open is serialised with init, exit and listing under saneLock.
        status = sane_open(deviceName.toLocal8Bit().constData(), &handle);
    }
    if (status != SANE_STATUS_GOOD || !handle) {
        // SANE_STATUS_INVAL is read as "no device of that name".
        m_error = status == SANE_STATUS_INVAL
            ? QStringLiteral("There is no scanner or camera called \"%1\".").arg(deviceName)
            : QStringLiteral("The scanner \"%1\" cannot be opened.\n%2").arg(deviceName, statusText(status));
        delete session;
        return false;
    }
    // Handle and session are stored under m_cancelMutex, the lock cancel takes before using
    // m_handle.
    QMutexLocker lock(&m_cancelMutex);
    m_session = session;
    m_handle = handle;
    return true;
}

void Scanner::close()
{
    // Holding m_cancelMutex keeps cancel from calling sane_cancel on a handle being closed;
    // saneLock is taken inside it, and no code here takes the two the other way round.
    QMutexLocker lock(&m_cancelMutex);
    if (m_handle) {
        QMutexLocker saneLocked(&saneLock());
        sane_close(m_handle);
    }
    m_handle = nullptr;
    delete m_session;
    m_session = nullptr;
}

void Scanner::cancel()
{
    // Set first, without waiting for the lock; scan checks this flag after every read and before
    // every frame.
    m_cancelled = true;
    QMutexLocker lock(&m_cancelMutex);
    // The SANE standard allows this while another thread waits in sane_read:
    // that read then returns at once.
    if (m_handle)
        sane_cancel(m_handle);
}

int Scanner::optionIndex(const char* name) const
{
    if (!m_handle)
        return -1;
    // In SANE, option 0 holds the number of options, so the search starts at 1 and stops at the
    // first index without a descriptor.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, i);
        if (!d)
            return -1;
        // An option that exists but is inactive counts as missing, so callers treat both alike.
        if (d->name && std::strcmp(d->name, name) == 0)
            return SANE_OPTION_IS_ACTIVE(d->cap) ? i : -1;
    }
}

bool Scanner::readNumber(int index, double* value) const
{
    const SANE_Option_Descriptor* d = index > 0 ? sane_get_option_descriptor(m_handle, index) : nullptr;
    // Only single numbers are read: an option whose size is not one word holds an array and is
    // refused, and an index of 0 or less, as from a missing option, fails too.
    if (!d || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size != sizeof(SANE_Word))
        return false;
    SANE_Word w = 0;
    if (sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, &w, nullptr) != SANE_STATUS_GOOD)
        return false;
    *value = d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
    return true;
}

bool Scanner::writeNumber(int index, double value)
{
    const SANE_Option_Descriptor* d = index > 0 ? sane_get_option_descriptor(m_handle, index) : nullptr;
    if (!d || !SANE_OPTION_IS_SETTABLE(d->cap) || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED))
        return false;
    const bool fixed = d->type == SANE_TYPE_FIXED;
    // Fixed values go through SANE's fixed-point form; integers are rounded.
    auto toWord = [fixed](double v) { return fixed ? SANE_FIX(v) : SANE_Word(std::lround(v)); };
    auto fromWord = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
    SANE_Word w = toWord(value);
    // The nearest value the device offers.
    if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range* r = d->constraint.range;
        // Clamped, then snapped to the quant grid counted from the minimum: with min 50, quant 25
        // and 110 asked, 60/25 rounds to 2 and 100 is written.
        w = std::clamp(w, r->min, r->max);
        if (r->quant > 0)
            w = r->min + SANE_Word(std::lround(double(w - r->min) / r->quant)) * r->quant;
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list[0] > 0) {
        // word_list[0] holds the count and the values follow; the one nearest the asked value in
        // real units wins, the first of equals on a tie.
        const SANE_Word* list = d->constraint.word_list;
        SANE_Word best = list[1];
        for (SANE_Int i = 1; i <= list[0]; ++i)
            if (std::abs(fromWord(list[i]) - value) < std::abs(fromWord(best) - value))
                best = list[i];
        w = best;
    }
    SANE_Int info = 0;
    // scan reads the resolution back afterwards, so a device that adjusts the value further still
    // gets the right dpi recorded.
    const SANE_Status status = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &w, &info);
    if (status != SANE_STATUS_GOOD) {
        m_error = QStringLiteral("The scanner refused the setting \"%1\".\n%2")
                      .arg(QString::fromLocal8Bit(d->title ? d->title : d->name), statusText(status));
        return false;
    }
    return true;
}

QString Scanner::readString(int index) const
{
    const SANE_Option_Descriptor* d = index > 0 ? sane_get_option_descriptor(m_handle, index) : nullptr;
    if (!d || d->type != SANE_TYPE_STRING || d->size <= 0)
        return {};
    // One byte beyond the option's size, all zero, so the text ends even if the device fills the
    // whole size.
    QByteArray buffer(d->size + 1, '\0');
    if (sane_control_option(m_handle, index, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) != SANE_STATUS_GOOD)
        return {};
    return QString::fromLocal8Bit(buffer.constData());
}

bool Scanner::setOption(const char* name, const QString& value)
{
    const int index = optionIndex(name);
    const SANE_Option_Descriptor* d = index > 0 ? sane_get_option_descriptor(m_handle, index) : nullptr;
    if (!d || !SANE_OPTION_IS_SETTABLE(d->cap)) {
        m_error = QStringLiteral("The scanner has no setting \"%1\".").arg(QLatin1String(name));
        return false;
    }
    if (d->type == SANE_TYPE_BOOL) {
        // Booleans take "yes" or "1" as true and anything else as false.
        SANE_Bool b = value == QLatin1String("yes") || value == QLatin1String("1") ? SANE_TRUE : SANE_FALSE;
        return sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, &b, nullptr) == SANE_STATUS_GOOD;
    }
    if (d->type != SANE_TYPE_STRING)
        return setOption(name, value.toDouble());
    QByteArray buffer = value.toLocal8Bit();
    // At least the option's size, since SANE reads that many bytes, and always room for the
    // terminating zero.
    buffer.resize(std::max<qsizetype>(d->size, buffer.size() + 1), '\0');
    const SANE_Status status = sane_control_option(m_handle, index, SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
    if (status != SANE_STATUS_GOOD) {
        m_error = QStringLiteral("The scanner refused \"%1\" for \"%2\".\n%3")
                      .arg(value, QLatin1String(name), statusText(status));
        return false;
    }
    return true;
}

bool Scanner::setOption(const char* name, double value)
{
    const int index = optionIndex(name);
    // This overload refuses only a missing or inactive option here; writeNumber refuses one that
    // cannot be set or is not a number.
    if (index < 0) {
        m_error = QStringLiteral("The scanner has no setting \"%1\".").arg(QLatin1String(name));
        return false;
    }
    return writeNumber(index, value);
}

ScannerOptions Scanner::options() const
{
    // Without an open device every field keeps its default.
    ScannerOptions o;
    if (!m_handle)
        return o;
    const int mode = optionIndex(SANE_NAME_SCAN_MODE);
    if (mode > 0) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, mode);
        if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
            for (const SANE_String_Const* s = d->constraint.string_list; *s; ++s)
                o.modes.append(QString::fromLocal8Bit(*s));
        // The device's current mode, which the dialog selects when the remembered one is not
        // offered.
        o.mode = readString(mode);
    }
    const int res = optionIndex(SANE_NAME_SCAN_RESOLUTION);
    if (res > 0) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, res);
        auto fromWord = [d](SANE_Word w) { return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w); };
        if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
            // For a range, resolutions holds min, max and quant in that order; offers and
            // resolutionChoices read indexes 0 and 1.
            o.resolutionRange = true;
            o.resolutions = {fromWord(d->constraint.range->min), fromWord(d->constraint.range->max),
                             fromWord(d->constraint.range->quant)};
        } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
            for (SANE_Int i = 1; i <= d->constraint.word_list[0]; ++i)
                o.resolutions.append(fromWord(d->constraint.word_list[i]));
        }
        // If the resolution cannot be read, o.resolution keeps its default.
        readNumber(res, &o.resolution);
    }
    // The area, when the device gives it in millimetres.
    const int tlx = optionIndex(SANE_NAME_SCAN_TL_X), tly = optionIndex(SANE_NAME_SCAN_TL_Y);
    const int brx = optionIndex(SANE_NAME_SCAN_BR_X), bry = optionIndex(SANE_NAME_SCAN_BR_Y);
    // The area counts only when all four corner options are active and the far corners are in
    // millimetres with a range.
    if (tlx > 0 && tly > 0 && brx > 0 && bry > 0) {
        const SANE_Option_Descriptor* dx = sane_get_option_descriptor(m_handle, brx);
        const SANE_Option_Descriptor* dy = sane_get_option_descriptor(m_handle, bry);
        if (dx->unit == SANE_UNIT_MM && dy->unit == SANE_UNIT_MM && dx->constraint_type == SANE_CONSTRAINT_RANGE &&
            dy->constraint_type == SANE_CONSTRAINT_RANGE) {
            auto mm = [](const SANE_Option_Descriptor* d, SANE_Word w) {
                return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
            };
            const SANE_Option_Descriptor* dtx = sane_get_option_descriptor(m_handle, tlx);
            const SANE_Option_Descriptor* dty = sane_get_option_descriptor(m_handle, tly);
            // The glass starts at the top-left options' minimum, or 0 when they have no range, and
            // ends at the far corners' maximum.
            const double x0 = dtx->constraint_type == SANE_CONSTRAINT_RANGE ? mm(dtx, dtx->constraint.range->min) : 0;
            const double y0 = dty->constraint_type == SANE_CONSTRAINT_RANGE ? mm(dty, dty->constraint.range->min) : 0;
            o.fullAreaMm = QRectF(QPointF(x0, y0), QPointF(mm(dx, dx->constraint.range->max), mm(dy, dy->constraint.range->max)));
            double l = 0, t = 0, r = 0, b = 0;
            // hasArea needs all four current corners readable; otherwise fullAreaMm is filled in
            // but the area cannot be chosen.
            if (readNumber(tlx, &l) && readNumber(tly, &t) && readNumber(brx, &r) && readNumber(bry, &b)) {
                o.areaMm = QRectF(QPointF(l, t), QPointF(r, b));
                o.hasArea = true;
            }
        }
    }
    return o;
}

bool Scanner::apply(const ScanSettings& settings)
{
    if (!m_handle) {
        m_error = QStringLiteral("No scanner is open.");
        return false;
    }
    // Mode first, then resolution, then area; a failure stops at that step, with m_error set by
    // setOption or writeNumber.
    if (!settings.mode.isEmpty() && !setOption(SANE_NAME_SCAN_MODE, settings.mode))
        return false;
    // A resolution of 0 or less leaves the device's own as it is, and a device without the option
    // is not an error.
    if (settings.resolution > 0) {
        const int res = optionIndex(SANE_NAME_SCAN_RESOLUTION);
        if (res > 0 && !writeNumber(res, settings.resolution))
            return false;
    }
    if (!settings.areaMm.isEmpty()) {
        // Read anew after mode and resolution are set, so the area's limits are those the device
        // reports at this point.
        const ScannerOptions o = options();
        if (!o.hasArea) {
            m_error = QStringLiteral("This device does not let the scan area be chosen.");
            return false;
        }
        // Clipped to the glass: an area reaching past an edge is cut there, and one wholly outside
        // is refused.
        const QRectF a = settings.areaMm.intersected(o.fullAreaMm);
        if (a.isEmpty()) {
            m_error = QStringLiteral("The scan area lies outside the scanner's glass.");
            return false;
        }
        // The corner first, so that the far corner is never before it.
        if (!writeNumber(optionIndex(SANE_NAME_SCAN_TL_X), a.left()) ||
            !writeNumber(optionIndex(SANE_NAME_SCAN_TL_Y), a.top()) ||
            !writeNumber(optionIndex(SANE_NAME_SCAN_BR_X), a.right()) ||
            !writeNumber(optionIndex(SANE_NAME_SCAN_BR_Y), a.bottom()))
            return false;
    }
    return true;
}

ScanResult Scanner::scan(const std::function<void(int percent)>& progress)
{
    ScanResult result;
    if (!m_handle) {
        result.error = QStringLiteral("No scanner is open.");
        return result;
    }
    // The resolution the device will really use, read back after setting.
    double dpi = 0;
    // A missing option leaves dpi at 0, which toPicture later replaces with the screen's
    // resolution.
    readNumber(optionIndex(SANE_NAME_SCAN_RESOLUTION), &dpi);
    result.dpiX = result.dpiY = dpi;
    double v = 0;
    // Separate X and Y resolutions, when the device has them, override the common one.
    if (readNumber(optionIndex(SANE_NAME_SCAN_X_RESOLUTION), &v))
        result.dpiX = v;
    if (readNumber(optionIndex(SANE_NAME_SCAN_Y_RESOLUTION), &v))
        result.dpiY = v;

    // Every exit goes through finish, so sane_cancel ends the scan at the device after success
    // too. A cancel, by flag or by status, wins over any picture or error; any other bad status
    // drops the picture; GOOD and EOF keep it.
    auto finish = [&](SANE_Status status) {
        sane_cancel(m_handle);
        if (m_cancelled || status == SANE_STATUS_CANCELLED) {
            result = ScanResult();
            result.cancelled = true;
        } else if (status != SANE_STATUS_GOOD && status != SANE_STATUS_EOF) {
            result.image = QImage();
            result.error = statusText(status);
        }
        return result;
    };

    QImage& image = result.image;
    int rowsFilled = 0;
    int lastPercent = -2;
    // One pass for a single-frame scan; three-pass devices send red, green and blue as separate
    // frames, each started by sane_start, until one is marked last_frame.
    for (int frame = 0;; ++frame) {
        if (m_cancelled)
            return finish(SANE_STATUS_CANCELLED);
        SANE_Status status = sane_start(m_handle);
        if (status != SANE_STATUS_GOOD)
            return finish(status);
        SANE_Parameters p;
        status = sane_get_parameters(m_handle, &p);
        if (status != SANE_STATUS_GOOD)
            return finish(status);
        const Layout layout = layoutFor(p);
        // An unreadable frame kind or empty lines: the device is stopped through finish, then the
        // picture is replaced by the message.
        if (layout.format == QImage::Format_Invalid || p.pixels_per_line <= 0 || p.bytes_per_line <= 0) {
            finish(SANE_STATUS_GOOD);
            result.image = QImage();
            result.error = QStringLiteral("The scanner sends pictures of a kind Mosarq does not read (frame %1, %2 bits).")
                               .arg(int(p.format))
                               .arg(p.depth);
            return result;
        }
        const bool knownLength = p.lines > 0;
        // frames only scales the progress: 3 for one-colour frames, 1 otherwise.
        const int frames = layout.channel >= 0 ? 3 : 1;
        if (frame == 0) {
            // The picture is made once, for the first frame; an unknown length starts at 256 rows
            // and grows as rows arrive.
            const int height = knownLength ? p.lines : 256;
            const double bytesPerPixel = layout.format == QImage::Format_Mono ? 0.125
                : layout.format == QImage::Format_Grayscale8 ? 1.0
                : layout.format == QImage::Format_Grayscale16 ? 2.0 : 3.0;
            // Checked before allocating, so a size beyond the memory gives advice instead of a
            // failed allocation.
            if (!MemoryBudget::fits(p.pixels_per_line, height, bytesPerPixel)) {
                finish(SANE_STATUS_GOOD);
                result.image = QImage();
                result.error = QStringLiteral("The scan would be %1 x %2 pixels, too large for the memory of this computer.\n"
                                              "Please try a lower resolution or a smaller area.")
                                   .arg(p.pixels_per_line)
                                   .arg(p.lines);
                return result;
            }
            image = QImage(p.pixels_per_line, height, layout.format);
            if (image.isNull())
                return finish(SANE_STATUS_NO_MEM);
            if (layout.format == QImage::Format_Mono)
                image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            if (layout.channel >= 0)
                image.fill(0);
        }
        const qint64 frameBytes = knownLength ? qint64(p.bytes_per_line) * p.lines : -1;
        // sane_read returns chunks that need not end on a row boundary, so bytes gather in row
        // until a full line is there.
        QByteArray row(p.bytes_per_line, '\0');
        int rowFill = 0;
        int y = 0;
        qint64 frameRead = 0;
        // Each read asks for up to 64 KiB: with 3000-byte lines, one full read of 65536 bytes
        // completes 21 rows and leaves 2536 bytes waiting in row for the next.
        QByteArray buffer(64 * 1024, '\0');
        for (;;) {
            SANE_Int length = 0;
            status = sane_read(m_handle, reinterpret_cast<SANE_Byte*>(buffer.data()), SANE_Int(buffer.size()), &length);
            // Checked after every read, since cancel makes a waiting sane_read return.
            if (m_cancelled)
                return finish(SANE_STATUS_CANCELLED);
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD)
                return finish(status);
            frameRead += length;
            const char* data = buffer.constData();
            while (length > 0) {
                const int take = std::min<int>(length, p.bytes_per_line - rowFill);
                std::memcpy(row.data() + rowFill, data, size_t(take));
                rowFill += take;
                data += take;
                length -= take;
                // The chunk ran out mid-row; the rest comes with the next read.
                if (rowFill < p.bytes_per_line)
                    break;
                rowFill = 0;
                if (y >= image.height()) {
                    // With a known length, rows past the announced height are dropped; with an
                    // unknown one the picture doubles in height, if the budget allows, keeping the
                    // rows it already has.
                    if (knownLength)
                        continue;  // more than announced: the announced height counts
                    if (!MemoryBudget::fits(image.width(), qint64(image.height()) * 2, image.depth() / 8.0 + 0.125))
                        return finish(SANE_STATUS_NO_MEM);
                    image = image.copy(0, 0, image.width(), image.height() * 2);
                }
                storeRow(image, y, reinterpret_cast<const uchar*>(row.constData()), p, layout);
                ++y;
            }
            if (progress) {
                // Percent over all frames: in a three-pass scan of 1,000,000 bytes a frame, half
                // of the second frame gives (1,000,000 + 500,000) × 100 / 3,000,000 = 50; -1 for
                // an unknown length.
                const int percent = frameBytes > 0
                    ? int((frame * frameBytes + std::min(frameRead, frameBytes)) * 100 / (frames * frameBytes))
                    : -1;
                // Reported only on change; lastPercent starts at -2 so that even an unknown length
                // is reported once.
                if (percent != lastPercent)
                    progress(percent);
                lastPercent = percent;
            }
        }
        // The most rows any frame delivered sets the picture's final height.
        rowsFilled = std::max(rowsFilled, y);
        if (p.last_frame)
            break;
    }
    if (rowsFilled == 0) {
        finish(SANE_STATUS_GOOD);
        result.image = QImage();
        result.error = QStringLiteral("The scanner sent no picture.");
        return result;
    }
    // A sheet shorter than announced, or a hand scanner: what arrived.
    if (rowsFilled < image.height())
        image = image.copy(0, 0, image.width(), rowsFilled);
    // The picture carries its resolution in dots per metre: 300 dpi is 300 / 0.0254, about 11811.
    if (result.dpiX > 0) {
        image.setDotsPerMeterX(int(std::lround(result.dpiX / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(result.dpiY / 0.0254)));
    }
    return finish(SANE_STATUS_GOOD);
}

namespace ScanImport {
AcquiredPicture toPicture(const ScanResult& scan, Unit unit)
{
    AcquiredPicture a;
    a.unit = unit;
    a.cancelled = scan.cancelled;
    a.error = scan.error;
    if (scan.image.isNull())
        return a;
    a.picture = scan.image;
    // A device without a resolution (a camera) gives a picture its size on
    // the screen, as a pasted one gets.
    double dpiX = scan.dpiX, dpiY = scan.dpiY;
    // A missing or zero resolution on either axis replaces both with the primary screen's logical
    // dpi, or 96 when there is no screen.
    if (!(dpiX > 0) || !(dpiY > 0)) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        dpiX = dpiY = screen ? screen->logicalDotsPerInchX() : 96.0;
    }
    // Pixels over dots per inch give inches, which are then turned into the unit: 2550 pixels at
    // 300 dpi are 8.5 inches.
    a.width = float(scan.image.width() / dpiX * Units::unitsPerInch(unit));
    a.height = float(scan.image.height() / dpiY * Units::unitsPerInch(unit));
    return a;
}

QString modeLabel(const QString& saneMode)
{
    if (saneMode == QLatin1String(SANE_VALUE_SCAN_MODE_COLOR))
        return QStringLiteral("Colour");
    if (saneMode == QLatin1String(SANE_VALUE_SCAN_MODE_GRAY))
        return QStringLiteral("Grey");
    if (saneMode == QLatin1String(SANE_VALUE_SCAN_MODE_LINEART))
        return QStringLiteral("Line art");
    // Modes without a label of ours show SANE's own name.
    return saneMode;
}

namespace {
bool offers(const ScannerOptions& options, double dpi)
{
    if (!(dpi > 0))
        return false;
    // For a range, any value between min and max counts, whatever the quant; for a list, only an
    // exact match.
    if (options.resolutionRange)
        return options.resolutions.size() >= 2 && dpi >= options.resolutions[0] && dpi <= options.resolutions[1];
    return options.resolutions.contains(dpi);
}
}

QVector<double> resolutionChoices(const ScannerOptions& options)
{
    QVector<double> choices;
    if (!options.resolutionRange) {
        choices = options.resolutions;
    } else if (options.resolutions.size() >= 2) {
        const double lo = options.resolutions[0], hi = options.resolutions[1];
        choices = {lo, hi};
        // A range offers its ends plus the usual values strictly inside it: 50 to 600 gives 50,
        // 75, 100, 150, 200, 300, 400 and 600.
        for (double usual : {75.0, 100.0, 150.0, 200.0, 300.0, 400.0, 600.0, 1200.0, 2400.0})
            if (usual > lo && usual < hi)
                choices.append(usual);
    }
    // The device's current resolution joins when offered; sorting and std::unique then drop any
    // duplicate it makes.
    if (offers(options, options.resolution))
        choices.append(options.resolution);
    std::sort(choices.begin(), choices.end());
    choices.erase(std::unique(choices.begin(), choices.end()), choices.end());
    return choices;
}

double startResolution(const ScannerOptions& options, double remembered)
{
    // Order of choice: the remembered value, then the device's current one, then the choice
    // nearest 300; 0 when there are no choices.
    if (offers(options, remembered))
        return remembered;
    if (offers(options, options.resolution))
        return options.resolution;
    const QVector<double> choices = resolutionChoices(options);
    if (choices.isEmpty())
        return 0;
    // Nearest to 300 by distance, the first of equals on a tie: from 100, 200 and 600 it picks
    // 200.
    return *std::min_element(choices.begin(), choices.end(),
                             [](double a, double b) { return std::abs(a - 300) < std::abs(b - 300); });
}
}
