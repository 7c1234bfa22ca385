#pragma once
#include "records/NotesEditorModel.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <functional>

class QAction;
class QComboBox;
class QFontComboBox;

// The notes text box: the separators "~" and "|" cannot be typed, and a
// pasted or dropped text gets a blank in their place.
class NotesTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
};

// The notes editor: edits a document's notes record, modally. After exec()
// the record's changed flag says whether the notes were saved.
class NotesEditor : public QDialog {
    Q_OBJECT
public:
    explicit NotesEditor(NotesRecord* record, QWidget* parent = nullptr);

    // The colour dialog; an invalid colour means cancelled.
    std::function<QColor(const QColor& initial, const QString& title, QWidget* parent)> chooseColor;

    NotesTextEdit* textBox() const { return m_text; }
    QFontComboBox* fontBox() const { return m_fonts; }
    QComboBox* sizeBox() const { return m_sizes; }
    QAction* backColorAction() const { return m_backColor; }
    QAction* fontColorAction() const { return m_fontColor; }
    QAction* saveAction() const { return m_save; }
    const NotesEditorModel& model() const { return m_model; }

    void reject() override;

private:
    void applyStyle();
    void pickColor(bool background);
    void saveNotes();
    void storePlacement();

    NotesEditorModel m_model;
    NotesTextEdit* m_text = nullptr;
    QFontComboBox* m_fonts = nullptr;
    QComboBox* m_sizes = nullptr;
    QAction* m_backColor = nullptr;
    QAction* m_fontColor = nullptr;
    QAction* m_save = nullptr;
};
