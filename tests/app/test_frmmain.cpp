/*
 * Drives the main window through its test hooks. It adds documents as tabs, switches and closes
 * them and closes the window, then checks titles, menu checks, status text and the placement
 * written to Settings. Picture makes a plain white image. AddDocument loads that image as a tab
 * named after the given name, or untitled when the name is empty, and marks it changed or not.
 * askSave is replaced by a lambda so the save prompts on closing get their answers without a
 * dialog. init leaves the settings as an empty file would give them.
 */
#include "app/Settings.h"
#include "app/Units.h"
#include "app/frmMain.h"

#include <QAction>
#include <QFile>
#include <QTabBar>
#include <QtTest>

using Answer = DocumentList::SaveAnswer;

class TestFrmMain : public QObject {
    Q_OBJECT

    static QImage Picture(int w = 96, int h = 48)
    {
        // The default 96 by 48 size is what the status text check later reads as "X=96 Y=48".
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        return img;
    }

    static void AddDocument(frmMain& w, const QString& name, bool changed)
    {
        // The working picture is set before LoadTab. The later check that it shares its bits with
        // the current document shows the new tab holds this picture.
        w.SetWorkingPicture(Picture());
        // A local copy is handed to LoadTab instead of the const parameter.
        QString n = name;
        w.LoadTab(n, name.isEmpty() ? QString() : "/plans/" + name);
        w.Documents().Current()->changed = changed;
    }

private slots:
    void init()
    {
        // Reloading both before and after the file is removed makes the in-memory values match a
        // missing file.
        Settings::Reload();
        QFile::remove(Settings::FilePath());
        Settings::Reload();
    }

    void startsEmptyWithDefaults()
    {
        frmMain w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Mosarq"));
        QVERIFY(!w.Tabs()->isVisible());
        QVERIFY(!w.Action("&Close")->isEnabled());
        QVERIFY(w.Action("Show &Rulers")->isChecked());
        QVERIFY(!w.Action("Show Crosshairs")->isChecked());
        QVERIFY(!w.Action("Print Crop Marks")->isChecked());
        QVERIFY(!w.Action("&Lock Scaling")->isChecked());
        QCOMPARE(w.Unit(), QString("in"));
        // Stored positions are in twips, so 1000 twips becomes 1000 divided by twips per pixel. At
        // 15 twips per pixel, for example, that is 67 pixels.
        const double tpp = Units::ScreenTwipsPerPixelX();
        QCOMPARE(w.geometry().size(), QSize(640, 480));
        QCOMPARE(w.geometry().x(), qRound(1000 / tpp));
    }

    void documentsGetTabsTitlesAndStatus()
    {
        frmMain w(QString{});
        w.show();
        AddDocument(w, "", false);
        AddDocument(w, "", false);
        // Both untitled documents are closed, yet the next one is Untitled3, so the numbering does
        // not restart when tabs close.
        w.mnuFileClose_Click();
        w.mnuFileClose_Click();
        QCOMPARE(w.windowTitle(), QString("Mosarq"));
        AddDocument(w, "", false);
        QCOMPARE(w.Tabs()->tabText(0), QString("Untitled3"));
        QCOMPARE(w.windowTitle(), QString("Mosarq - Untitled3"));
        QVERIFY(w.Tabs()->isVisible());
        QVERIFY(w.Action("&Close")->isEnabled());
        QVERIFY(w.StatusTextValue().startsWith("Resolution: X=96 Y=48      Size: X="));
        QCOMPARE(w.WorkingPicture().constBits(), w.Documents().Current()->picture.constBits());
    }

    void selectingATabRestoresItsPictureAndSize()
    {
        frmMain w(QString{});
        w.show();
        w.SetWorkingPicture(Picture(200, 100));
        QString a = "a.png";
        w.LoadTab(a, "/plans/a.png");
        // The status text shows these sizes with two decimals: 20.46 and 10.23.
        w.SetPhysicalSize(20.456f, 10.228f);
        AddDocument(w, "b.png", false);
        w.Tabs()->setCurrentIndex(0);
        QCOMPARE(w.windowTitle(), QString("Mosarq - a.png"));
        QCOMPARE(w.WorkingPicture().width(), 200);
        QCOMPARE(w.ScaleWidth(), 20.456f);
        QCOMPARE(w.StatusTextValue(), QString("Resolution: X=200 Y=100      Size: X=20.46 in Y=10.23 in"));
    }

    void closeSelectsTheLeftNeighbour()
    {
        frmMain w(QString{});
        w.show();
        for (const char* n : {"a", "b", "c"})
            AddDocument(w, n, false);
        // The first tab has no left neighbour, so closing it selects b, the new first tab. Closing
        // d, added last, then selects c on its left.
        w.Tabs()->setCurrentIndex(0);
        w.mnuFileClose_Click();
        QCOMPARE(w.windowTitle(), QString("Mosarq - b"));
        AddDocument(w, "d", false);
        w.mnuFileClose_Click();
        QCOMPARE(w.windowTitle(), QString("Mosarq - c"));
        QCOMPARE(w.Tabs()->count(), 2);
    }

    void closingWithCancelKeepsRunningAndStoresPlacement()
    {
        frmMain w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        AddDocument(w, "a", true);
        AddDocument(w, "b", true);
        w.Tabs()->setCurrentIndex(0);
        QStringList asked;
        // a is answered No and closed unsaved. b is answered Cancel, which stops the close, so b
        // remains as the one tab.
        w.askSave = [&](const Document& d) {
            asked << d.name;
            return asked.size() == 1 ? Answer::No : Answer::Cancel;
        };
        w.move(200, 150);
        QVERIFY(!w.close());
        QCOMPARE(asked, QStringList({"a", "b"}));
        QVERIFY(w.isVisible());
        QCOMPARE(w.Tabs()->count(), 1);
        QCOMPARE(w.windowTitle(), QString("Mosarq - b"));
        const double tpp = Units::ScreenTwipsPerPixelX();
        // MainWidth is stored in twips, the pixel width times twips per pixel, even though the
        // close was cancelled.
        QCOMPARE(Settings::ReadNumber("Settings", "MainWidth", 0), w.geometry().width() * tpp);

        // With every answer No, the close goes through and WindowState records the normal state as
        // "0".
        w.askSave = [](const Document&) { return Answer::No; };
        QVERIFY(w.close());
        QCOMPARE(Settings::Read("Settings", "WindowState"), QString("0"));
    }

    void maximisedClosingStoresOnlyTheState()
    {
        frmMain w(QString{});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Settings::Write("Settings", "MainWidth", "1234");
        w.showMaximized();
        QTRY_VERIFY(w.isMaximized());
        // MainWidth is written again after maximising, so the value checked below is the one in
        // place just before the close.
        Settings::Write("Settings", "MainWidth", "1234");
        QVERIFY(w.close());
        QCOMPARE(Settings::Read("Settings", "WindowState"), QString("2"));
        QCOMPARE(Settings::Read("Settings", "MainWidth"), QString("1234"));
    }

    void menuChecksFollowTheSettings()
    {
        // "-1" and "True" are both read as checked and "0" as unchecked.
        Settings::Write("Settings", "CropMarks", "-1");
        Settings::Write("Settings", "Rulers", "0");
        Settings::Write("Settings", "Lock", "True");
        frmMain w(QString{});
        QVERIFY(w.Action("Print Crop Marks")->isChecked());
        QVERIFY(!w.Action("Show &Rulers")->isChecked());
        QVERIFY(w.Action("&Lock Scaling")->isChecked());
        // Toggling a menu check writes its setting back as "True".
        w.Action("Print Page Numbers")->setChecked(true);
        QCOMPARE(Settings::Read("Settings", "PageNumbers"), QString("True"));
    }

    void planTypeIsRegisteredInTheDataFolder()
    {
        frmMain w(QString{});
        // Building the window alone must leave the MIME package and a desktop entry taking a file
        // argument under XDG_DATA_HOME.
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        QVERIFY(QFile::exists(data + "/mime/packages/mosarq-document.xml"));
        QFile desktop(data + "/applications/mosarq.desktop");
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QByteArray text = desktop.readAll();
        QVERIFY(text.contains("MimeType=application/x-mosarq-document;"));
        QVERIFY(text.contains("%f"));
    }
};

QTEST_MAIN(TestFrmMain)
#include "test_frmmain.moc"
