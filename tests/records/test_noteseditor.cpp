/*
 * Drives NotesEditor through its widgets and actions against a plain NotesRecord. It checks that
 * tilde and bar never reach the text, that lines are stored joined by tildes, when closing asks to
 * save, which style a note opens in, and that the window's size comes back. Each test starts from
 * an empty settings file, so any saved style or placement a later editor sees comes only from what
 * that test wrote. Modal boxes are answered by a timer that polls for the active modal widget,
 * because close() and the colour action block until the box is dismissed.
 */
#include "core/Settings.h"
#include "records/NotesColors.h"
#include "records/NotesEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// Answers the next modal box (the save prompt) with a button, once it shows.
void answerNextMessageBox(QMessageBox::StandardButton button, QString* seenText = nullptr,
                          QString* seenTitle = nullptr)
{
    // Posted with a zero delay so the polling starts only once an event loop runs, which is inside
    // the modal box's own loop started by the caller's next call; a poll every 10 ms then looks
    // for the box.
    QTimer::singleShot(0, [=] {
        // The count lives on the heap so every copy of the lambda shares one counter; after 200
        // empty polls, about two seconds at 10 ms, the timer gives up instead of polling forever.
        auto* tries = new int(0);
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [=] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (seenText)
                    *seenText = box->text();
                if (seenTitle)
                    *seenTitle = box->windowTitle();
                // The texts are copied before the click because the box goes away with it; the
                // caller reads them only after close() returns.
                box->button(button)->click();
            } else if (++*tries < 200) {
                return;
            }
            // Reached after a click or once the tries run out; deleteLater is used because the
            // timer is still inside its own timeout slot.
            timer->stop();
            timer->deleteLater();
            delete tries;
        });
        timer->start(10);
    });
}

// Picks the first public family that differs from the given one, so a font change is visible; if
// the system has no other family, the same name comes back.
QString otherFamily(const QString& than)
{
    for (const QString& f : QFontDatabase::families())
        if (f != than && !QFontDatabase::isPrivateFamily(f))
            return f;
    return than;
}
}

class TestNotesEditor : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Settings are file-backed, so deleting the file and reloading leaves each test with no
        // saved style or placement.
        QFile::remove(Settings::filePath());
        Settings::reload();
    }

    void separatorKeysAreDroppedAndPastedOnesBecomeBlanks()
    {
        NotesRecord record;
        NotesEditor editor(&record);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.textBox()->setFocus();
        // Typed tilde and bar keys are swallowed, so five key clicks leave three characters.
        QTest::keyClicks(editor.textBox(), "a~b|c");
        QCOMPARE(editor.textBox()->toPlainText(), QString("abc"));

        // Pasted separators are not dropped but turned into spaces: "x|y~z" arrives as "x y z".
        QApplication::clipboard()->setText("x|y~z");
        editor.textBox()->paste();
        QCOMPARE(editor.textBox()->toPlainText(), QString("abcx y z"));
    }

    void threeLinesAreSavedWithTildesAndComeBackOnThreeLines()
    {
        NotesRecord record;
        {
            NotesEditor editor(&record);
            editor.textBox()->setPlainText("Spar 6 mm\nRibs 1.5 mm balsa\nPrint twice");
            editor.saveAction()->trigger();
        }
        QCOMPARE(record.text, QString("Spar 6 mm~Ribs 1.5 mm balsa~Print twice"));
        QVERIFY(record.changed);

        // A new editor on the same record splits the tildes back into lines.
        NotesEditor again(&record);
        QCOMPARE(again.textBox()->toPlainText(), QString("Spar 6 mm\nRibs 1.5 mm balsa\nPrint twice"));
        QVERIFY(!record.changed); // cleared when the editor opens
    }

    // Closing asks whenever there are edits not saved, also after a Save.
    void closingAsksOnlyForUnsavedEdits_data()
    {
        QTest::addColumn<bool>("saveFirst");
        QTest::addColumn<bool>("typeAfterSave");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("expectPrompt");
        QTest::addColumn<bool>("expectOpen");
        QTest::addColumn<QString>("expectRecord");
        QTest::newRow("typed, Yes saves") << false << false << int(QMessageBox::Yes) << true << false << "typed";
        QTest::newRow("typed, No drops") << false << false << int(QMessageBox::No) << true << false << "";
        QTest::newRow("typed, Cancel stays") << false << false << int(QMessageBox::Cancel) << true << true << "";
        QTest::newRow("saved, nothing after") << true << false << 0 << false << false << "typed";
        QTest::newRow("saved, typed again, Yes")
            << true << true << int(QMessageBox::Yes) << true << false << "typed more";
    }
    void closingAsksOnlyForUnsavedEdits()
    {
        QFETCH(bool, saveFirst);
        QFETCH(bool, typeAfterSave);
        QFETCH(int, answer);
        QFETCH(bool, expectPrompt);
        QFETCH(bool, expectOpen);
        QFETCH(QString, expectRecord);

        NotesRecord record;
        NotesEditor editor(&record);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.textBox()->setFocus();
        QTest::keyClicks(editor.textBox(), "typed");
        if (saveFirst)
            editor.saveAction()->trigger();
        if (typeAfterSave)
            QTest::keyClicks(editor.textBox(), " more");

        QString text, title;
        // The answerer must be armed before close(), because close() does not return until the box
        // is answered.
        if (expectPrompt)
            answerNextMessageBox(QMessageBox::StandardButton(answer), &text, &title);
        editor.close();
        if (expectPrompt) {
            QCOMPARE(text, QString("Save changes to notes?"));
            QCOMPARE(title, QString("Close"));
        }
        // Yes saves and closes, No closes without saving, and Cancel keeps the window open and
        // leaves the record as it was.
        QCOMPARE(editor.isVisible(), expectOpen);
        QCOMPARE(record.text, expectRecord);
        // The record counts as changed exactly when something was saved into it, so an empty
        // expected text means no save took place.
        QCOMPARE(record.changed, !expectRecord.isEmpty());
        if (expectOpen) {
            // The edits are still there, and No now lets it close.
            answerNextMessageBox(QMessageBox::No);
            editor.close();
            QVERIFY(!editor.isVisible());
        }
    }

    void aNewNoteStartsInTheLastSavedStyleAnOldOneInItsOwn()
    {
        // No settings yet: the desktop's colours and the application's font.
        NotesRecord first;
        {
            NotesEditor editor(&first);
            QCOMPARE(editor.model().style().backColor, NotesStyle::WindowBackground);
            QCOMPARE(editor.model().style().foreColor, NotesStyle::WindowText);
            QCOMPARE(editor.model().style().fontName, QApplication::font().family());
            QCOMPARE(editor.textBox()->palette().color(QPalette::Base),
                     QApplication::palette().color(QPalette::Base));

            const QString family = otherFamily(QApplication::font().family());
            editor.fontBox()->setCurrentFont(QFont(family));
            editor.sizeBox()->setCurrentText("14");
            // setCurrentText alone does not emit textActivated, so the signal is sent by hand to
            // reach the editor the way a user's choice would.
            emit editor.sizeBox()->textActivated("14");
            // Replacing the chooser hook keeps the real colour dialog out of this test; it always
            // returns pale yellow, 255, 255, 192.
            editor.chooseColor = [](const QColor&, const QString&, QWidget*) { return QColor(255, 255, 192); };
            editor.backColorAction()->trigger();
            editor.textBox()->setPlainText("first note");
            editor.saveAction()->trigger();
            QCOMPARE(first.style.fontName, family);
            QCOMPARE(first.style.fontSize, 14);
            QCOMPARE(first.style.backColor, qint32(0xC0FFFF)); // blue 0xC0, green and red 0xFF
            QCOMPARE(editor.textBox()->palette().color(QPalette::Base), QColor(255, 255, 192));
        }
        // The style is also written to the settings as a decimal integer: 0xC0FFFF is 12648447.
        QCOMPARE(Settings::read("Notes", "BackColor"), QString::number(0xC0FFFF));
        QCOMPARE(Settings::read("Notes", "FontSize"), QString("14"));

        // A record with no text opens in the last saved style rather than the desktop defaults.
        NotesRecord empty;
        NotesEditor fresh(&empty);
        QCOMPARE(fresh.model().style().fontName, first.style.fontName);
        QCOMPARE(fresh.model().style().backColor, qint32(0xC0FFFF));
        QCOMPARE(fresh.fontBox()->currentFont().family(), first.style.fontName);
        QCOMPARE(fresh.sizeBox()->currentText(), QString("14"));

        // A record that has text keeps its own style, even though another style was saved since.
        NotesRecord own;
        own.text = "own~style";
        own.style.backColor = 0x00FF00;
        own.style.foreColor = 0x0000FF;
        own.style.fontName = "No Such Font Anywhere"; // written where other fonts were installed
        own.style.fontSize = 11;
        NotesEditor old(&own);
        QCOMPARE(old.model().style().backColor, qint32(0x00FF00));
        // Colours keep red in the low byte, so foreColor 0x0000FF shows as pure red text.
        QCOMPARE(old.textBox()->palette().color(QPalette::Text), QColor(255, 0, 0));
        // A family that is not installed falls back to the application font, while the size of 11
        // is kept.
        QCOMPARE(old.model().style().fontName, QApplication::font().family());
        QCOMPARE(old.sizeBox()->currentText(), QString("11"));
        // Loading the record's style, fallback included, does not count as an edit.
        QVERIFY(!old.model().hasUnsavedChanges());
    }

    // The real colour dialog, cancelled: nothing changes and nothing asks.
    void aCancelledColourDialogChangesNothing()
    {
        NotesRecord record;
        NotesEditor editor(&record);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QColor before = editor.textBox()->palette().color(QPalette::Base);
        bool sawDialog = false;
        // Polls for the real QColorDialog once the action's modal loop runs; it picks red and then
        // rejects, so a colour chosen but cancelled must not stick.
        QTimer::singleShot(0, [&] {
            auto* timer = new QTimer;
            QObject::connect(timer, &QTimer::timeout, [&, timer] {
                if (auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                    sawDialog = true;
                    d->setCurrentColor(Qt::red);
                    d->reject();
                    timer->stop();
                    timer->deleteLater();
                }
            });
            timer->start(10);
        });
        // Blocks until the poll above rejects the dialog.
        editor.backColorAction()->trigger();
        QVERIFY(sawDialog);
        QCOMPARE(editor.textBox()->palette().color(QPalette::Base), before);
        QVERIFY(!editor.model().hasUnsavedChanges());
        editor.close();
        QVERIFY(!editor.isVisible()); // no prompt
        QVERIFY(!record.changed);
    }

    void placementIsKept()
    {
        {
            NotesRecord record;
            NotesEditor editor(&record);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            // Placement is stored when the editor closes, so the next editor on a fresh record
            // opens at this size.
            editor.resize(520, 340);
            editor.move(140, 90);
            // The platform can apply a resize of a shown window later, so the size is awaited
            // before closing.
            QTRY_COMPARE(editor.size(), QSize(520, 340));
            editor.close();
        }
        NotesRecord record;
        NotesEditor again(&record);
        QCOMPARE(again.size(), QSize(520, 340));
    }
};

QTEST_MAIN(TestNotesEditor)
#include "test_noteseditor.moc"
