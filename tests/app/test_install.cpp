/*
 * Runs cmake --install once per suite into a temporary prefix, storing the success flag and the
 * combined output in static members that every test shares. Each test's SetUp then fails with that
 * log if the install failed, so one broken install shows up in every test and is not hidden. The
 * tests check the installed tree: files and icon sizes in place, HelpLocator seeing an installed
 * layout, manual links resolving, and the desktop entry, metadata and MIME data passing the
 * desktop's validation tools. The prefix is deleted in TearDownTestSuite.
 */
#include "TestEnv.h"
#include "app/HelpLocator.h"
#include "core/Version.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Installs the build into a temporary prefix, as `cmake --install` does for
// a user, and checks what a desktop needs to find there.
namespace {
// Forms the file names of the desktop entry and the metadata file.
const QString appId = QStringLiteral("io.github.mosarq.Mosarq");

class InstallTest : public ::testing::Test
{
protected:
    // The cmake command and the build folder are macros fixed when the test is compiled. The
    // timeout is 300000 ms, that is five minutes. If the temporary folder is invalid, the
    // assertion returns early and s_installed stays false.
    static void SetUpTestSuite()
    {
        s_prefix = new QTemporaryDir;
        ASSERT_TRUE(s_prefix->isValid());
        const TestEnv::RunResult r = TestEnv::run(QStringLiteral(MOSARQ_CMAKE_COMMAND),
                                                  {"--install", QStringLiteral(MOSARQ_BUILD_DIR), "--prefix",
                                                   s_prefix->path()},
                                                  300000);
        s_installLog = r.out + r.err;
        s_installed = r.exitCode == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_prefix;
        s_prefix = nullptr;
    }
    // Every test stops here when the install failed, printing the cmake output.
    void SetUp() override { ASSERT_TRUE(s_installed) << s_installLog.toStdString(); }

    // Only valid between suite set-up and teardown, while s_prefix is not null.
    static QString path(const QString& relative) { return s_prefix->path() + '/' + relative; }

    static QTemporaryDir* s_prefix;
    static bool s_installed;
    static QString s_installLog;
};
QTemporaryDir* InstallTest::s_prefix = nullptr;
// False until an install has finished with exit code 0.
bool InstallTest::s_installed = false;
QString InstallTest::s_installLog;
}

// Every listed file must exist, and the three programs must be executable.
TEST_F(InstallTest, EveryFileIsInItsPlace)
{
    const QStringList files = {
        "bin/mosarq",
        "bin/mosarq-tile",
        "bin/mosarq-airfoil",
        "share/mosarq/tips.txt",
        "share/mosarq/manual/index.html",
        "share/mosarq/manual/keywords.html",
        "share/applications/" + appId + ".desktop",
        "share/metainfo/" + appId + ".metainfo.xml",
        "share/mime/packages/mosarq.xml",
        "share/icons/hicolor/scalable/apps/mosarq.svg",
    };
    for (const QString& f : files)
        EXPECT_TRUE(QFileInfo(path(f)).isFile()) << f.toStdString();
    for (const QString& tool : {"bin/mosarq", "bin/mosarq-tile", "bin/mosarq-airfoil"})
        EXPECT_TRUE(QFileInfo(path(tool)).isExecutable()) << tool.toStdString();

    // Each PNG icon must load and have the pixel size its folder names, e.g. 48x48/apps/mosarq.png
    // is 48 by 48.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString icon = path(QStringLiteral("share/icons/hicolor/%1x%1/apps/mosarq.png").arg(size));
        const QImage image(icon);
        ASSERT_FALSE(image.isNull()) << icon.toStdString();
        EXPECT_EQ(image.size(), QSize(size, size)) << icon.toStdString();
    }

    // The manual pages are looked for only when help2man is on the search path.
    if (!QStandardPaths::findExecutable("help2man").isEmpty()) {
        for (const QString& page : {"share/man/man1/mosarq-tile.1", "share/man/man1/mosarq-airfoil.1"}) {
            QFile man(path(page));
            ASSERT_TRUE(man.open(QIODevice::ReadOnly)) << page.toStdString();
            const QByteArray text = man.readAll();
            // Either section heading is accepted; the page must also carry the build's version.
            EXPECT_TRUE(text.contains(".SH SYNOPSIS") || text.contains(".SH DESCRIPTION")) << page.toStdString();
            EXPECT_TRUE(text.contains(Version::Text)) << page.toStdString();
        }
    }
}

TEST_F(InstallTest, InstalledProgramFindsItsDataAndIsNoBuildTree)
{
    // Built on the installed bin, which has no CMakeCache.txt above it.
    const HelpLocator locator(path("bin"));
    EXPECT_FALSE(locator.isBuildTree()); // so it leaves the user's desktop folders alone
    EXPECT_EQ(locator.tipsFile(), path("share/mosarq/tips.txt"));
    EXPECT_EQ(locator.manualPage(HelpLocator::ManualPage::Contents), path("share/mosarq/manual/index.html"));

    // Running the installed copy shows that it starts outside the build tree.
    const TestEnv::RunResult r = TestEnv::run(path("bin/mosarq-tile"), {"--version"});
    EXPECT_EQ(r.out.trimmed().toStdString(), "mosarq-tile " + std::string(Version::Text)) << r.err.toStdString();
}

TEST_F(InstallTest, ManualLinksAndPicturesResolve)
{
    // Every local link and picture of every page is installed too.
    static const QRegularExpression ref(QStringLiteral("(?:href|src)=\"([^\"#]+)(?:#[^\"]*)?\""));
    const QDir manual(path("share/mosarq/manual"));
    int pages = 0;
    QDirIterator it(manual.path(), {"*.html"}, QDir::Files);
    while (it.hasNext()) {
        const QString page = it.next();
        ++pages;
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        auto m = ref.globalMatch(html);
        while (m.hasNext()) {
            const QString target = m.next().captured(1);
            // Targets with a colon carry a scheme and are not installed files.
            if (target.contains(':'))
                continue; // an outside address
            // Relative targets resolve against the folder of the page that holds them.
            EXPECT_TRUE(QFileInfo::exists(QFileInfo(page).dir().filePath(target)))
                << QFileInfo(page).fileName().toStdString() << " -> " << target.toStdString();
        }
    }
    // At least eight pages, so an empty or missing manual folder fails too.
    EXPECT_GE(pages, 8);
}

TEST_F(InstallTest, DesktopEntryMimeTypesAndMetadataValidate)
{
    struct Check {
        QString program;
        QStringList args;
    };
    const Check checks[] = {
        {"desktop-file-validate", {path("share/applications/" + appId + ".desktop")}},
        {"appstreamcli", {"validate", "--no-net", path("share/metainfo/" + appId + ".metainfo.xml")}},
    };
    // Each validator must be installed, must exit with 0, and must print no warning or error.
    for (const Check& c : checks) {
        const QString exe = QStandardPaths::findExecutable(c.program);
        ASSERT_FALSE(exe.isEmpty()) << c.program.toStdString() << " is not installed (scripts/install-deps.sh)";
        const TestEnv::RunResult r = TestEnv::run(exe, c.args);
        EXPECT_EQ(r.exitCode, 0) << c.program.toStdString() << ":\n" << (r.out + r.err).toStdString();
        // desktop-file-validate passes with hints; this entry should have none.
        EXPECT_FALSE(r.out.contains("warning") || r.out.contains("error")) << r.out.toStdString();
    }

    // The MIME database compiles, and .cvm is a Mosarq document.
    const QString updateMime = QStandardPaths::findExecutable("update-mime-database");
    ASSERT_FALSE(updateMime.isEmpty());
    // The database is built inside the installed share/mime, so the user's own database is not
    // touched; the run writes globs2 there.
    const TestEnv::RunResult r = TestEnv::run(updateMime, {path("share/mime")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile globs(path("share/mime/globs2"));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    const QByteArray table = globs.readAll();
    // globs2 lines end with the type, a colon and the pattern.
    EXPECT_TRUE(table.contains(":application/x-mosarq-document:*.cvm")) << table.toStdString();
    EXPECT_TRUE(table.contains(":application/x-mosarq-airfoil:*.dat")) << table.toStdString();

    // The entry names the installed program and the types it opens.
    QFile desktop(path("share/applications/" + appId + ".desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    // The line breaks around each key make sure whole lines match.
    EXPECT_TRUE(entry.contains("\nExec=mosarq %F\n"));
    EXPECT_TRUE(entry.contains("\nIcon=mosarq\n"));
    // The ';' after each type makes it match only as a full entry of the MimeType list.
    for (const char* type : {"application/x-mosarq-document", "application/x-mosarq-airfoil", "application/pdf",
                             "image/vnd.dxf", "image/png", "image/jpeg", "image/tiff", "image/bmp"})
        EXPECT_TRUE(entry.contains(QString::fromLatin1(type) + ';')) << type;

    QFile metainfo(path("share/metainfo/" + appId + ".metainfo.xml"));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    // The metadata's release entry must carry the build's version.
    EXPECT_TRUE(metainfo.readAll().contains(QByteArray("<release version=\"") + Version::Text + '"'));
}
