/*
 * Builds the modal notes dialog: a toolbar of colour, save, font and size controls above a
 * NotesTextEdit. Every control forwards its edits to a NotesEditorModel holding the text and
 * style. After each style change, applyStyle repaints the text box and swatch icons from the
 * model, so the shown style always comes from the model. Closing goes through reject, which asks
 * about unsaved edits and stores the window placement. It ends as accepted when the record was
 * saved at any time while the dialog was open.
 */
#include "records/NotesEditor.h"

#include "records/Icons.h"
#include "records/NotesColors.h"
#include "records/WindowSettings.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
const QString Section = QStringLiteral("Notes");

// With text true it draws a bold "A" over a 4-pixel colour bar; otherwise it draws a filled square
// with a frame in the Dark colour.
QIcon swatch(const QColor& color, bool text)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    if (text) {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(QGuiApplication::palette().color(QPalette::ButtonText));
        p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
        p.fillRect(QRect(1, 12, 14, 4), color);
    } else {
        p.fillRect(QRect(1, 1, 14, 14), color);
        p.setPen(QGuiApplication::palette().color(QPalette::Dark));
        // A 13×13 rectangle drawn with a one-pixel pen covers pixels 1 to 14, the same as the
        // 14×14 fill.
        p.drawRect(QRect(1, 1, 13, 13));
    }
    return QIcon(pm);
}

QString sizeText(double points)
{
    // Shortest form: 8.25 stays 8.25, 10 is 10.
    return QString::number(points, 'g', 6);
}
}

void NotesTextEdit::keyPressEvent(QKeyEvent* e)
{
    // A key whose text holds any separator is swallowed whole and never reaches the base class.
    if (NotesEditorModel::dropsTypedText(e->text())) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void NotesTextEdit::inputMethodEvent(QInputMethodEvent* e)
{
    // Committed input-method text is not dropped. Its separators are stripped and the rest is
    // committed with the same preedit and replacement range, so composition goes on.
    if (NotesEditorModel::dropsTypedText(e->commitString())) {
        QInputMethodEvent clean(e->preeditString(), e->attributes());
        clean.setCommitString(FileRecord::withoutSeparators(e->commitString()), e->replacementStart(),
                              e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&clean);
        return;
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void NotesTextEdit::insertFromMimeData(const QMimeData* source)
{
    // Text is inserted as plain text only; data without text goes to the base class.
    if (source && source->hasText()) {
        insertPlainText(FileRecord::withoutSeparators(source->text()));
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

NotesEditor::NotesEditor(NotesRecord* record, QWidget* parent) : QDialog(parent), m_model(record)
{
    setObjectName(QStringLiteral("NotesEditor"));
    setWindowTitle(QStringLiteral("Notes"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The default uses QColorDialog; the member can be replaced before any colour action runs.
    chooseColor = [](const QColor& initial, const QString& title, QWidget* owner) {
        return QColorDialog::getColor(initial, owner, title);
    };

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("notesToolbar"));
    bar->setIconSize(QSize(16, 16));
    m_backColor = bar->addAction(QStringLiteral("Background Color"));
    m_backColor->setObjectName(QStringLiteral("BackColor"));
    m_fontColor = bar->addAction(QStringLiteral("Font Color"));
    m_fontColor->setObjectName(QStringLiteral("FontColor"));
    m_save = bar->addAction(QIcon(RecordsIcons::path(QStringLiteral("Save"))), QStringLiteral("Save"));
    m_save->setObjectName(QStringLiteral("Save"));
    m_save->setShortcut(QKeySequence::Save);
    bar->addSeparator();
    m_fonts = new QFontComboBox(bar);
    m_fonts->setObjectName(QStringLiteral("fontBox"));
    m_fonts->setToolTip(QStringLiteral("Font"));
    // Not editable, so only fonts the list offers can be chosen; the size box stays editable for
    // typed sizes.
    m_fonts->setEditable(false);
    bar->addWidget(m_fonts);
    m_sizes = new QComboBox(bar);
    m_sizes->setObjectName(QStringLiteral("sizeBox"));
    m_sizes->setToolTip(QStringLiteral("Font Size"));
    m_sizes->setEditable(true);
    m_sizes->addItems({"8", "10", "12", "14", "18", "24", "36"});
    m_sizes->setMinimumContentsLength(4);
    bar->addWidget(m_sizes);

    m_text = new NotesTextEdit(this);
    m_text->setObjectName(QStringLiteral("notesText"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Filled before textChanged is connected, so the initial text does not reach setText.
    m_text->setPlainText(m_model.text());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_text, 1);

    applyStyle();
    {
        // Blocked so that setting the starting font and size does not call setFontName or
        // setFontSize, which could mark the note edited before the user did anything.
        const QSignalBlocker b1(m_fonts), b2(m_sizes);
        m_fonts->setCurrentFont(QFont(m_model.style().fontName));
        m_sizes->setCurrentText(sizeText(m_model.style().fontSize));
    }

    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_model.setText(m_text->toPlainText()); });
    connect(m_fonts, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        m_model.setFontName(f.family());
        applyStyle();
        m_text->setFocus();
    });
    auto sizeChosen = [this] {
        bool ok = false;
        // "10,5" is read as 10.5. If parsing fails, or setFontSize rejects a size outside 1 to
        // 500, the model keeps its size and applyStyle shows it.
        const double points = m_sizes->currentText().trimmed().replace(',', '.').toDouble(&ok);
        if (ok)
            m_model.setFontSize(points);
        applyStyle();
        m_text->setFocus();
    };
    // Picking a listed size and finishing a typed one both apply it.
    connect(m_sizes, &QComboBox::textActivated, this, sizeChosen);
    connect(m_sizes->lineEdit(), &QLineEdit::editingFinished, this, sizeChosen);
    connect(m_backColor, &QAction::triggered, this, [this] { pickColor(true); });
    connect(m_fontColor, &QAction::triggered, this, [this] { pickColor(false); });
    connect(m_save, &QAction::triggered, this, &NotesEditor::saveNotes);

    // With no primary screen, 1024×768 is assumed. The default 400×300 window is centred: on
    // 1920×1080 its corner is at (760, 440).
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 1024, 768);
    WindowSettings::restore(this, Section, QString(),
                            QRect(screen.width() / 2 - 200, screen.height() / 2 - 100, 400, 300), false);
    m_text->setFocus();
}

void NotesEditor::applyStyle()
{
    const NotesEditorModel::Style& s = m_model.style();
    QPalette pal = m_text->palette();
    // Resolved against the application palette, so desktop colours follow the current theme.
    const QColor back = NotesColors::toColor(s.backColor, QGuiApplication::palette());
    const QColor fore = NotesColors::toColor(s.foreColor, QGuiApplication::palette());
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Text, fore);
    m_text->setPalette(pal);
    QFont font(s.fontName);
    // Point sizes may have decimals here, though the record keeps whole points.
    font.setPointSizeF(s.fontSize);
    m_text->setFont(font);
    m_backColor->setIcon(swatch(back, false));
    m_fontColor->setIcon(swatch(fore, true));
}

void NotesEditor::pickColor(bool background)
{
    const NotesEditorModel::Style& s = m_model.style();
    const QColor initial =
        NotesColors::toColor(background ? s.backColor : s.foreColor, QGuiApplication::palette());
    const QColor chosen =
        chooseColor(initial, background ? QStringLiteral("Background Color") : QStringLiteral("Font Color"), this);
    // Cancelled: nothing changes, the note is not marked as edited either.
    if (!chosen.isValid())
        return;
    if (background)
        m_model.setBackColor(NotesColors::fromColor(chosen));
    else
        m_model.setForeColor(NotesColors::fromColor(chosen));
    applyStyle();
    m_text->setFocus();
}

void NotesEditor::saveNotes()
{
    // Save does not close the dialog; later edits mark the note unsaved again.
    m_model.setText(m_text->toPlainText());
    m_model.save();
}

void NotesEditor::storePlacement()
{
    WindowSettings::store(this, Section, QString(), false);
}

void NotesEditor::reject()
{
    // Cancel keeps the dialog open with nothing stored. No closes without saving the edits made
    // since the last Save.
    if (m_model.hasUnsavedChanges()) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Close"), QStringLiteral("Save changes to notes?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        box.setObjectName(QStringLiteral("saveNotesPrompt"));
        const int answer = box.exec();
        if (answer == QMessageBox::Cancel)
            return;
        if (answer == QMessageBox::Yes)
            saveNotes();
    }
    storePlacement();
    // Accepted when any Save happened, even if later edits were discarded by answering No.
    if (m_model.saved())
        QDialog::accept();
    else
        QDialog::reject();
}
