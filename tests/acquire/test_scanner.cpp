// Scanning through the real SANE library with its "test" backend: device
// listing, the options a device offers, every kind of frame it sends, the
// physical size from the resolution, cancel from another thread, errors.
#include "SaneFixture.h"
#include "acquire/AcquireJob.h"
#include "acquire/Scanner.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
int expectedPixels(double mm, double dpi)
{
    return int(mm / 25.4 * dpi);
}

// The share of dark pixels in a picture.
double darkShare(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    qint64 dark = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            dark += grey.constScanLine(y)[x] < 128;
    return double(dark) / (qint64(grey.width()) * grey.height());
}
// The job's signals come from its own thread, straight into the spy: they
// may arrive before a wait would begin.
bool waitFor(const QSignalSpy& spy, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (spy.isEmpty() && !deadline.hasExpired())
        QTest::qWait(5);
    return !spy.isEmpty();
}
} // namespace

TEST(ScanDevices, ListsWhatTheBackendsFind)
{
    {
        SaneConfig config;
        QString error;
        const QVector<ScanDevice> devices = ScanDevices::list(&error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        ASSERT_EQ(devices.size(), 2);
        EXPECT_EQ(devices[0].name, QStringLiteral("test:0"));
        EXPECT_EQ(devices[1].name, QStringLiteral("test:1"));
        EXPECT_EQ(devices[0].label(), QStringLiteral("Noname frontend-tester (test:0)"));
    }
    {
        // No backend at all: an empty list, no error, and a message for it.
        SaneConfig config("");
        QString error;
        EXPECT_TRUE(ScanDevices::list(&error).isEmpty());
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
        EXPECT_TRUE(ScanDevices::noDeviceMessage().startsWith(QLatin1String("No scanner or camera was found.")));
    }
}

TEST(Scanner, OptionsAndSettings)
{
    SaneConfig config;
    Scanner scanner;
    ASSERT_TRUE(scanner.open(QStringLiteral("test:0"))) << qPrintable(scanner.error());
    ScannerOptions o = scanner.options();
    EXPECT_TRUE(o.modes.contains(QStringLiteral("Gray")));
    EXPECT_TRUE(o.modes.contains(QStringLiteral("Color")));
    EXPECT_EQ(o.mode, QStringLiteral("Gray"));
    EXPECT_TRUE(o.resolutionRange);
    ASSERT_EQ(o.resolutions.size(), 3);
    EXPECT_EQ(o.resolutions[0], 1.0);
    EXPECT_EQ(o.resolutions[1], 1200.0);
    ASSERT_TRUE(o.hasArea);
    EXPECT_EQ(o.fullAreaMm, QRectF(0, 0, 200, 200));
    EXPECT_EQ(o.areaMm, QRectF(0, 0, 80, 100));

    // Values beyond what the device offers become the nearest it does; an
    // area reaching off the glass is clipped to it.
    ASSERT_TRUE(scanner.apply({QStringLiteral("Color"), 5000, QRectF(150, 20, 100, 30)})) << qPrintable(scanner.error());
    o = scanner.options();
    EXPECT_EQ(o.mode, QStringLiteral("Color"));
    EXPECT_EQ(o.resolution, 1200.0);
    EXPECT_EQ(o.areaMm, QRectF(150, 20, 50, 30));

    EXPECT_FALSE(scanner.apply({QStringLiteral("Sepia"), 0, QRectF()}));
    EXPECT_TRUE(scanner.error().contains(QLatin1String("Sepia"))) << qPrintable(scanner.error());
    EXPECT_FALSE(scanner.apply({QString(), 0, QRectF(300, 300, 10, 10)}));
    EXPECT_TRUE(scanner.error().contains(QLatin1String("outside"))) << qPrintable(scanner.error());

    Scanner missing;
    EXPECT_FALSE(missing.open(QStringLiteral("test:9")));
    EXPECT_TRUE(missing.error().contains(QLatin1String("\"test:9\""))) << qPrintable(missing.error());
}

// Every kind of frame the backend sends becomes the picture it shows, of
// the size the area and resolution give, and its physical size is its
// pixels over the resolution.
TEST(Scanner, FramesBecomePictures)
{
    struct Case {
        const char* name;
        QByteArray conf;  // test.conf lines beyond the area
        const char* mode;
        double dpi;
        QRectF area;
        QImage::Format format;
        double dark;      // share of dark pixels
        bool unknownLength = false;
    };
    const Case cases[] = {
        {"grey 8 bits black", "", "Gray", 100, QRectF(0, 0, 80, 100), QImage::Format_Grayscale8, 1.0},
        {"grey 8 bits white", "test-picture \"Solid white\"\n", "Gray", 75, QRectF(10, 10, 50, 20),
         QImage::Format_Grayscale8, 0.0},
        {"line art black", "depth 1\n", "Gray", 200, QRectF(0, 0, 40, 30), QImage::Format_Mono, 1.0},
        {"line art white", "depth 1\ntest-picture \"Solid white\"\n", "Gray", 200, QRectF(0, 0, 41, 30),
         QImage::Format_Mono, 0.0},
        {"grey 16 bits", "depth 16\ntest-picture \"Solid white\"\n", "Gray", 50, QRectF(0, 0, 60, 60),
         QImage::Format_Grayscale16, 0.0},
        {"colour 8 bits", "test-picture \"Solid white\"\n", "Color", 60, QRectF(0, 0, 70, 50), QImage::Format_RGB888,
         0.0},
        {"colour 16 bits", "depth 16\n", "Color", 60, QRectF(0, 0, 70, 50), QImage::Format_RGB888, 1.0},
        {"three passes", "three-pass true\ntest-picture \"Solid white\"\n", "Color", 50, QRectF(0, 0, 60, 40),
         QImage::Format_RGB888, 0.0},
        {"grid", "test-picture \"Grid\"\n", "Gray", 100, QRectF(0, 0, 100, 100), QImage::Format_Grayscale8, 0.5},
        {"hand scanner", "hand-scanner true\n", "Gray", 50, QRectF(), QImage::Format_Grayscale8, 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaneConfig config("test\n", c.conf);
        Scanner scanner;
        ASSERT_TRUE(scanner.open(QStringLiteral("test:0"))) << qPrintable(scanner.error());
        ASSERT_TRUE(scanner.apply({QString::fromLatin1(c.mode), c.dpi, c.area})) << qPrintable(scanner.error());
        int lastPercent = -5;
        bool rising = true;
        const ScanResult scan = scanner.scan([&](int percent) {
            rising = rising && percent >= lastPercent;
            lastPercent = percent;
        });
        ASSERT_TRUE(scan.error.isEmpty()) << qPrintable(scan.error);
        ASSERT_FALSE(scan.image.isNull());
        EXPECT_EQ(scan.image.format(), c.format);
        EXPECT_EQ(scan.dpiX, c.dpi);
        if (!c.unknownLength) {
            EXPECT_EQ(scan.image.width(), expectedPixels(c.area.width(), c.dpi));
            EXPECT_EQ(scan.image.height(), expectedPixels(c.area.height(), c.dpi));
            EXPECT_TRUE(rising);
            EXPECT_EQ(lastPercent, 100);
        } else {
            EXPECT_GT(scan.image.height(), 0);
            EXPECT_EQ(lastPercent, -1);
        }
        EXPECT_NEAR(darkShare(scan.image), c.dark, 0.02);

        const AcquiredPicture mm = ScanImport::toPicture(scan, Unit::Millimetre);
        EXPECT_TRUE(mm.name.isEmpty());
        EXPECT_FLOAT_EQ(mm.width, float(scan.image.width() / c.dpi * 25.4));
        EXPECT_FLOAT_EQ(mm.height, float(scan.image.height() / c.dpi * 25.4));
        const AcquiredPicture in = ScanImport::toPicture(scan, Unit::Inch);
        EXPECT_FLOAT_EQ(in.width, float(scan.image.width() / c.dpi));
    }
}

// The grid's squares are 10 mm on the glass and 10 mm in the picture's
// physical size: the columns where black turns white fall every 10 mm.
TEST(Scanner, GridKeepsItsSize)
{
    SaneConfig config("test\n", "test-picture \"Grid\"\n");
    Scanner scanner;
    ASSERT_TRUE(scanner.open(QStringLiteral("test:0")));
    const double dpi = 254;  // 10 pixels per mm
    ASSERT_TRUE(scanner.apply({QStringLiteral("Gray"), dpi, QRectF(0, 0, 100, 50)}));
    const ScanResult scan = scanner.scan();
    ASSERT_FALSE(scan.image.isNull()) << qPrintable(scan.error);
    const AcquiredPicture picture = ScanImport::toPicture(scan, Unit::Millimetre);
    const double pxPerMm = scan.image.width() / double(picture.width);
    const uchar* row = scan.image.constScanLine(5);
    QVector<double> edgesMm;
    for (int x = 1; x < scan.image.width(); ++x)
        if ((row[x] < 128) != (row[x - 1] < 128))
            edgesMm.append(x / pxPerMm);
    ASSERT_EQ(edgesMm.size(), 9);
    for (int i = 0; i < edgesMm.size(); ++i)
        EXPECT_NEAR(edgesMm[i], 10.0 * (i + 1), 0.1);
}

// A slow scan on its own thread: progress arrives, Cancel ends it within a
// moment though the device still had most of the page to send, and the
// device scans again afterwards.
TEST(ScanJob, CancelStopsTheScan)
{
    SaneConfig config("test\n", "read-delay true\nread-delay-duration 200000\nread-limit true\nread-limit-size 4096\n");
    ScanJob job(QStringLiteral("test:0"), {QStringLiteral("Gray"), 300, QRectF(0, 0, 200, 200)}, Unit::Millimetre);
    QSignalSpy progress(&job, &AcquireJob::progressChanged);
    QSignalSpy finished(&job, &AcquireJob::finished);
    job.start();
    ASSERT_TRUE(waitFor(progress, 10000));
    EXPECT_TRUE(finished.isEmpty());
    QElapsedTimer timer;
    timer.start();
    job.cancel();
    ASSERT_TRUE(waitFor(finished, 5000));
    EXPECT_LT(timer.elapsed(), 2000);
    const AcquiredPicture result = job.result();
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.isValid());
    EXPECT_TRUE(result.error.isEmpty()) << qPrintable(result.error);
    EXPECT_LT(progress.last().at(0).toInt(), 50);

    ScanJob again(QStringLiteral("test:0"), {QStringLiteral("Gray"), 50, QRectF(0, 0, 20, 20)}, Unit::Millimetre);
    QSignalSpy done(&again, &AcquireJob::finished);
    again.start();
    ASSERT_TRUE(waitFor(done, 20000));
    EXPECT_TRUE(again.result().isValid()) << qPrintable(again.result().error);
}

// A job cancelled before the device even started, and one whose device
// is gone, end cleanly.
TEST(ScanJob, EarlyCancelAndMissingDevice)
{
    SaneConfig config;
    {
        ScanJob job(QStringLiteral("test:0"), {}, Unit::Inch);
        QSignalSpy finished(&job, &AcquireJob::finished);
        job.cancel();
        job.start();
        ASSERT_TRUE(waitFor(finished, 10000));
        EXPECT_TRUE(job.result().cancelled);
    }
    {
        ScanJob job(QStringLiteral("plustek:libusb:001:009"), {}, Unit::Inch);
        QSignalSpy finished(&job, &AcquireJob::finished);
        job.start();
        ASSERT_TRUE(waitFor(finished, 10000));
        EXPECT_FALSE(job.result().isValid());
        EXPECT_FALSE(job.result().error.isEmpty());
    }
}

// What the device reports as going wrong reaches the user in plain words.
TEST(Scanner, DeviceErrors)
{
    const struct {
        const char* status;
        const char* says;
    } cases[] = {
        {"SANE_STATUS_JAMMED", "jammed"},
        {"SANE_STATUS_COVER_OPEN", "cover is open"},
        {"SANE_STATUS_IO_ERROR", "The scanner reports:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        SaneConfig config("test\n", QByteArray("read-status-code \"") + c.status + "\"\n");
        Scanner scanner;
        ASSERT_TRUE(scanner.open(QStringLiteral("test:0")));
        const ScanResult scan = scanner.scan();
        EXPECT_TRUE(scan.image.isNull());
        EXPECT_FALSE(scan.cancelled);
        EXPECT_TRUE(scan.error.contains(QLatin1String(c.says))) << qPrintable(scan.error);
    }
}

// Which resolutions the Scan dialog offers and starts with. A device's own
// value outside its range (the test backend reports 50 dpi as 0.00076) is
// not offered.
TEST(ScanImport, ResolutionChoices)
{
    auto range = [](double current) {
        ScannerOptions o;
        o.resolutionRange = true;
        o.resolutions = {1, 1200, 1};
        o.resolution = current;
        return o;
    };
    auto list = [](double current) {
        ScannerOptions o;
        o.resolutions = {75, 150, 600};
        o.resolution = current;
        return o;
    };
    const struct {
        const char* name;
        ScannerOptions options;
        double remembered;
        double start;
    } cases[] = {
        {"range, bogus current", range(50.0 / 65536), 0, 300},
        {"range, current", range(50), 0, 50},
        {"range, remembered", range(50), 600, 600},
        {"range, remembered too high", range(50), 2400, 50},
        {"list, remembered not offered", list(600), 300, 600},
        {"list, nothing usable", list(0), 0, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScanImport::startResolution(c.options, c.remembered), c.start);
        const QVector<double> choices = ScanImport::resolutionChoices(c.options);
        EXPECT_TRUE(std::is_sorted(choices.begin(), choices.end()));
        EXPECT_GE(choices.first(), 1.0);
    }
    EXPECT_EQ(ScanImport::resolutionChoices(range(50)),
              (QVector<double>{1, 50, 75, 100, 150, 200, 300, 400, 600, 1200}));
    EXPECT_EQ(ScanImport::resolutionChoices(list(150)), (QVector<double>{75, 150, 600}));
}
