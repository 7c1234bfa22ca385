/*
 * Tests the help features: tips of the day read from a text file, the tip window and its delayed
 * start-up showing, where tips and manual pages are looked for, the Help menu's web and manual
 * entries, the update panel, the About dialog and the tools' version output. Each fixture test
 * starts from default settings and owns a temporary folder for the files it writes. The sequence
 * helper stands in for the random number source that TipOfTheDay and TipWindow take, so the tip
 * that gets picked is fixed. Help menu tests swap the browser call for a recorder, so no page
 * really opens.
 */
#include "TestEnv.h"
#include "app/AboutDialog.h"
#include "app/AboutInfo.h"
#include "app/HelpLocator.h"
#include "app/HelpMenu.h"
#include "app/TipOfTheDay.h"
#include "app/TipWindow.h"
#include "app/WebAddresses.h"
#include "core/Settings.h"
#include "core/Version.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Fixture shared by the help tests; it gives each test default settings and a fresh temporary
// folder.
class HelpTest : public ::testing::Test
{
protected:
    // Removing the file and then reloading makes Settings fall back to defaults, so a value
    // written by one test never reaches the next. The validity check stops the test early if no
    // temporary folder could be made.
    void SetUp() override
    {
        QFile::remove(Settings::filePath()); // a private home per test program
        Settings::reload();
        ASSERT_TRUE(m_dir.isValid());
    }

    // The write check is not fatal, so the path is returned even on failure and the caller's
    // loadTips assertion reports the problem.
    QString writeTips(const QByteArray& content)
    {
        const QString path = m_dir.filePath("tips.txt");
        EXPECT_TRUE(TestEnv::writeFile(path, content));
        return path;
    }

    // Destroyed with the fixture, so every file a test writes is gone before the next test.
    QTemporaryDir m_dir;
};

// Feeds the random numbers a test chooses, in turn.
std::function<double()> sequence(QList<double> values)
{
    // The lambda holds its own copy of the list and its own counter, and wraps by modulo. A
    // one-value list gives that value on every call, and a four-value list repeats after the
    // fourth call.
    return [values, i = 0]() mutable { return values.at(i++ % values.size()); };
}
}

// A random number r in [0, 1] picks one of the loaded lines; the cases pin down where each
// boundary falls.
TEST_F(HelpTest, RandomNumberPicksTheTip)
{
    // Four tips, the second an empty line, and a final line break that must not make a fifth.
    const QString path = writeTips("first\n\nthird\nfourth\n");
    // index = integer part of (count * r + 1); the empty line is a tip too.
    struct Case {
        double r;
        int index;
        QString text;
    };
    // Worked cases: 4 × 0.2499 + 1 = 1.9996 gives tip 1, and 4 × 0.25 + 1 = 2 gives the empty tip
    // 2. With r = 1.0 the formula gives 5, yet the expected index is 4, so the pick is held within
    // the count.
    const Case cases[] = {{0.0, 1, "first"}, {0.2499, 1, "first"}, {0.25, 2, ""}, {0.5, 3, "third"},
                          {0.9999999, 4, "fourth"}, {1.0, 4, "fourth"}};
    for (const Case& c : cases) {
        // A new object per case, with a one-value source, so the pick made while loading uses c.r.
        TipOfTheDay tips(sequence({c.r}));
        ASSERT_TRUE(tips.loadTips(path));
        EXPECT_EQ(tips.count(), 4); // no extra tip for the last line break
        EXPECT_EQ(tips.currentIndex(), c.index) << c.r;
        EXPECT_EQ(tips.text(), c.text) << c.r;
    }
}

TEST_F(HelpTest, OneLineFileAlwaysShowsThatLine)
{
    const QString path = writeTips("Measure twice, print once."); // no final line break
    // Four different random numbers, and the loop clicks five times so the sequence wraps; with a
    // single tip every number must still land on it.
    TipWindow window(nullptr, path, sequence({0.0, 0.5, 0.999, 0.3}));
    QPushButton* next = window.findChild<QPushButton*>("nextTip");
    ASSERT_NE(next, nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(window.shownText(), "Measure twice, print once.");
        next->click();
    }
    // A file without a final line break still holds exactly one tip.
    EXPECT_EQ(window.tips().count(), 1);
}

TEST_F(HelpTest, MissingTipsFileExplainsWhereItBelongs)
{
    // The share/mosarq folder is never created, so this path does not exist.
    const QString missing = m_dir.filePath("share/mosarq/tips.txt");
    TipOfTheDay tips;
    EXPECT_FALSE(tips.loadTips(missing));
    EXPECT_FALSE(tips.loadTips(QString()));
    // A missing file, an empty path and a folder must all fail to load.
    EXPECT_FALSE(tips.loadTips(m_dir.path())); // a folder is not a tips file

    // No random source is passed here. With nothing loaded, the window shows a message instead of
    // a tip.
    TipWindow window(nullptr, missing);
    const QString text = window.shownText();
    EXPECT_TRUE(text.startsWith("That the tips file " + missing + " was not found?")) << text.toStdString();
    EXPECT_TRUE(text.contains("with a text editor, one tip per line")) << text.toStdString();
    // The message names the folder the file belongs in, as well as the full path.
    EXPECT_TRUE(text.contains(m_dir.filePath("share/mosarq"))) << text.toStdString();
    // The advice must not name one particular editor program; the check ignores letter case.
    EXPECT_FALSE(text.contains("NotePad", Qt::CaseInsensitive));
    window.findChild<QPushButton*>("nextTip")->click(); // nothing to pick: text stays
    EXPECT_EQ(window.shownText(), text);
}

TEST_F(HelpTest, ShippedTipsAreManyAndNotEmpty)
{
    // The source tree comes from an environment variable. If it is unset the path is just
    // /resources/tips.txt and the load assertion fails.
    const QString shipped = qEnvironmentVariable("MOSARQ_TEST_SOURCE_DIR") + "/resources/tips.txt";
    TipOfTheDay tips;
    ASSERT_TRUE(tips.loadTips(shipped));
    EXPECT_GE(tips.count(), 20);
    QFile file(shipped);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Only the first count lines are checked, so an empty piece after the last line break is not
    // counted. Each tip needs more than 20 characters once trimmed.
    for (const QByteArray& line : file.readAll().split('\n').mid(0, tips.count()))
        EXPECT_GT(line.trimmed().size(), 20) << "an empty or stub tip: " << line.toStdString();
}

// The setting is stored as "0" or "1" and is written on every click, not when the window closes.
TEST_F(HelpTest, StartupCheckBoxWritesTheSettingAtEveryClick)
{
    EXPECT_TRUE(TipOfTheDay::showAtStartup()); // default 1
    TipWindow window(nullptr, writeTips("a\n"));
    QCheckBox* box = window.findChild<QCheckBox*>("showAtStartup");
    ASSERT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(Settings::read("Options", "Show Tips at Startup"), "0");
    box->click();
    EXPECT_EQ(Settings::read("Options", "Show Tips at Startup"), "1");
}

// scheduleAtStartup gives no window when the setting is "0". Otherwise it returns a hidden window
// that shows after a delay. The QPointer turns null once that window is deleted, which is how the
// test sees disposal.
TEST_F(HelpTest, StartupShowsTheTipAfterHalfASecondOverAVisibleWindow)
{
    QWidget main;
    main.show();
    // Setting at 0: no tip window at all.
    Settings::write("Options", "Show Tips at Startup", "0");
    EXPECT_EQ(TipWindow::scheduleAtStartup(&main), nullptr);

    Settings::write("Options", "Show Tips at Startup", "1");
    QPointer<TipWindow> tip = TipWindow::scheduleAtStartup(&main);
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->isVisible());
    // 300 ms lies inside the half-second delay.
    QTest::qWait(300);
    EXPECT_FALSE(tip->isVisible()); // not before 500 ms
    // The wait also checks tip, since the window could be deleted while the test is waiting.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip && tip->isVisible(); }, 2000));
    EXPECT_TRUE(tip->isModal());
    EXPECT_EQ(tip->parentWidget(), &main);
    tip->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.isNull(); }, 2000)); // closed windows go away

    // Main window no longer shown when the time comes: the tip is discarded.
    tip = TipWindow::scheduleAtStartup(&main);
    // Hiding the main window before the delay runs out must delete the tip without it ever
    // showing.
    main.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip.isNull(); }, 2000));
}

// HelpLocator is given a bin folder and decides from the files around it where the data lives.
TEST_F(HelpTest, DataIsFoundBesideTheProgramOrUnderShare)
{
    // A build tree: CMakeCache.txt above bin/, data beside the executables.
    const QString build = m_dir.filePath("build");
    ASSERT_TRUE(TestEnv::writeFile(build + "/CMakeCache.txt", ""));
    ASSERT_TRUE(TestEnv::writeFile(build + "/bin/tips.txt", "tip\n"));
    ASSERT_TRUE(TestEnv::writeFile(build + "/bin/manual/index.html", "<html/>"));
    // CMakeCache.txt in the parent of bin marks a build tree, so tips and manual are looked for
    // beside the executables.
    const HelpLocator inBuild(build + "/bin");
    EXPECT_TRUE(inBuild.isBuildTree());
    EXPECT_EQ(inBuild.tipsFile(), build + "/bin/tips.txt");
    EXPECT_EQ(inBuild.manualPage(HelpLocator::ManualPage::Contents), build + "/bin/manual/index.html");
    // A page that does not exist gives an empty string, not a guessed path.
    EXPECT_EQ(inBuild.manualPage(HelpLocator::ManualPage::Index), QString()); // not there

    // Installed under any prefix: <prefix>/bin and <prefix>/share/mosarq.
    const QString prefix = m_dir.filePath("opt/mosarq");
    ASSERT_TRUE(TestEnv::writeFile(prefix + "/share/mosarq/tips.txt", "tip\n"));
    ASSERT_TRUE(TestEnv::writeFile(prefix + "/share/mosarq/manual/keywords.html", "<html/>"));
    // No CMakeCache.txt above bin, so the data is looked for in ../share/mosarq.
    const HelpLocator installed(prefix + "/bin");
    EXPECT_FALSE(installed.isBuildTree());
    EXPECT_EQ(installed.tipsFile(), prefix + "/share/mosarq/tips.txt");
    EXPECT_EQ(installed.manualPage(HelpLocator::ManualPage::Index), prefix + "/share/mosarq/manual/keywords.html");

    // Nothing installed: the tips file is expected in the data folder.
    const HelpLocator bare(m_dir.filePath("empty/bin"));
    // Even when nothing exists, tipsFile returns the path under share, which the tip window's
    // missing-file message then shows.
    EXPECT_EQ(bare.tipsFile(), m_dir.filePath("empty/share/mosarq/tips.txt"));
}

// Support and web site entries stay hidden, and the update entry disabled, until their settings
// hold a usable web address.
TEST_F(HelpTest, WebEntriesShowOnlyWithAnAddress)
{
    QWidget window;
    QMenu menu;
    HelpMenu help(&menu, &window);
    QList<QUrl> opened;
    // The recorder replaces the real opener and reports success, so no browser starts.
    help.setUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    EXPECT_FALSE(help.supportAction()->isVisible());
    EXPECT_FALSE(help.webSiteAction()->isVisible());
    EXPECT_FALSE(help.updateAction()->isEnabled());
    EXPECT_EQ(help.updateAction()->text(), "Check for Updates (no update address set)");

    // Addresses that are not web pages count as unset.
    Settings::write("Options", "SupportAddress", "support page");
    Settings::write("Options", "WebSiteAddress", "file:///etc/passwd");
    Settings::write("Options", "UpdateCheckAddress", "https://");
    help.refresh();
    EXPECT_FALSE(help.supportAction()->isVisible());
    EXPECT_FALSE(help.webSiteAction()->isVisible());
    EXPECT_FALSE(help.updateAction()->isEnabled());

    // A mailto address is accepted for support.
    Settings::write("Options", "SupportAddress", "mailto:help@example.org");
    Settings::write("Options", "WebSiteAddress", "https://example.org/mosarq");
    Settings::write("Options", "UpdateCheckAddress", "https://example.org/mosarq/checkversion.asp");
    emit menu.aboutToShow(); // the menu reads the settings as it opens
    EXPECT_TRUE(help.supportAction()->isVisible());
    EXPECT_TRUE(help.webSiteAction()->isVisible());
    EXPECT_TRUE(help.updateAction()->isEnabled());
    // The & marks the menu's shortcut letter; the disabled label explains instead why no check is
    // possible.
    EXPECT_EQ(help.updateAction()->text(), "Check for &Updates");
    help.supportAction()->trigger();
    help.webSiteAction()->trigger();
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("mailto:help@example.org"), QUrl("https://example.org/mosarq")}));
}

// The panel appears when the menu signals a newer version. Following its #update link hides it
// and, with an update address set, opens a dialog named UpdateWindow under the window.
TEST_F(HelpTest, UpdatePanelShowsAfterANewerVersionAndChecksAgainOnClick)
{
    QWidget window;
    QMenu menu;
    HelpMenu help(&menu, &window);
    QLabel* panel = help.createUpdatePanel(&window);
    window.show();
    EXPECT_FALSE(panel->isVisible());
    emit help.newerVersionAvailable();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->text(), "<a href=\"#update\">New version available. Click here to update.</a>");
    // With an address set, the click opens the update window again.
    Settings::write("Options", "UpdateCheckAddress", "http://127.0.0.1:9/check");
    emit panel->linkActivated("#update");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_NE(window.findChild<QDialog*>("UpdateWindow"), nullptr);
}

// The manual is found through XDG_DATA_DIRS, under <data>/mosarq/manual; Contents maps to
// index.html and Index to keywords.html.
TEST_F(HelpTest, ContentsOpensTheManualInTheBrowser)
{
    // The test program is not in a build tree's bin/; its manual comes from
    // the data folders, as for an installed program.
    const QString data = m_dir.filePath("data");
    ASSERT_TRUE(TestEnv::writeFile(data + "/mosarq/manual/index.html", "<html/>"));
    ASSERT_TRUE(TestEnv::writeFile(data + "/mosarq/manual/keywords.html", "<html/>"));
    qputenv("XDG_DATA_DIRS", data.toLocal8Bit());
    QWidget window;
    QMenu menu;
    HelpMenu help(&menu, &window);
    QList<QUrl> opened;
    help.setUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    help.contentsAction()->trigger();
    help.indexAction()->trigger();
    // Unset before the checks, so a failing expectation cannot leave the variable set for later
    // tests.
    qunsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(data + "/mosarq/manual/index.html"),
                                   QUrl::fromLocalFile(data + "/mosarq/manual/keywords.html")}));
}

// With, say, Major 1, Minor 2 and Patch 3, versionText must read "Version 1.2     Build 3" with
// five spaces, and Version::Text must be "1.2.3".
TEST_F(HelpTest, AboutShowsTheBuildsVersionAndTheLibraries)
{
    AboutDialog about;
    EXPECT_EQ(about.versionText(),
              QStringLiteral("Version %1.%2     Build %3").arg(Version::Major).arg(Version::Minor).arg(Version::Patch));
    EXPECT_EQ(QStringLiteral("%1.%2.%3").arg(Version::Major).arg(Version::Minor).arg(Version::Patch),
              QString::fromLatin1(Version::Text));

    const QString disclaimer = about.findChild<QPlainTextEdit*>("disclaimer")->toPlainText();
    // The disclaimer is four paragraphs separated by blank lines.
    EXPECT_EQ(disclaimer.split("\n\n").size(), 4);
    EXPECT_TRUE(about.findChild<QPlainTextEdit*>("disclaimer")->isReadOnly());

    QTreeWidget* libraries = about.findChild<QTreeWidget*>("libraries");
    QStringList names;
    for (int i = 0; i < libraries->topLevelItemCount(); ++i) {
        names << libraries->topLevelItem(i)->text(0);
        const QString version = libraries->topLevelItem(i)->text(1);
        // Each library's version must begin with digits, a dot and digits.
        EXPECT_TRUE(version.contains(QRegularExpression("^[0-9]+\\.[0-9]+")))
            << names.last().toStdString() << ": " << version.toStdString();
    }
    // The libraries are listed in exactly this order.
    EXPECT_EQ(names, (QStringList{"Qt", "FreeImage", "Poppler", "SANE", "dxflib", "libwmf", "libemf2svg"}));
    EXPECT_TRUE(AboutInfo::details().startsWith(QStringLiteral("Mosarq %1\n").arg(Version::Text)));
    EXPECT_EQ(about.findChild<QLabel*>("webSite"), nullptr); // no address set
    EXPECT_FALSE(AboutDialog::programIcon().pixmap(64, 64).isNull()); // the icon is built in

    // Settings are read when the dialog is built, so a second dialog is needed to see the new
    // address.
    Settings::write("Options", "WebSiteAddress", "https://example.org/mosarq");
    AboutDialog withSite;
    ASSERT_NE(withSite.findChild<QLabel*>("webSite"), nullptr);
    EXPECT_TRUE(withSite.findChild<QLabel*>("webSite")->text().contains("https://example.org/mosarq"));
}

// Each command-line tool, run from the build's bin folder with --version, must exit with 0 and
// print only its name and the build's version.
TEST(Version, ToolsReportTheBuildsVersion)
{
    for (const QString tool : {"mosarq-tile", "mosarq-airfoil"}) {
        const TestEnv::RunResult r = TestEnv::run(TestEnv::binDir() + "/" + tool, {"--version"});
        EXPECT_EQ(r.exitCode, 0) << tool.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed().toStdString(), (tool + " " + Version::Text).toStdString());
    }
}
