#pragma once
#include "records/NotesRecord.h"

#include <QString>

// The rules of the notes editor, without its window: which style a note
// starts in, what typing and pasting may put in, what Save writes, and
// when closing must ask.
class NotesEditorModel {
public:
    struct Style {
        qint32 backColor = NotesStyle::WindowBackground;
        qint32 foreColor = NotesStyle::WindowText;
        QString fontName;
        double fontSize = 0; // points, may have decimals
        bool operator==(const Style& o) const
        {
            return backColor == o.backColor && foreColor == o.foreColor && fontName == o.fontName &&
                   fontSize == o.fontSize;
        }
    };

    // Settings section "Notes": the style last saved in any note; the
    // desktop's window colours and the application's font by default.
    static Style lastSavedStyle();
    static Style defaultStyle();

    // Starts editing the record: a note with text keeps its own style, a
    // new note takes the last saved one. Clears the record's changed flag.
    explicit NotesEditorModel(NotesRecord* record);

    // The text with real line breaks.
    QString text() const { return m_text; }
    const Style& style() const { return m_style; }

    void setText(const QString& text);
    void setBackColor(qint32 color);
    void setForeColor(qint32 color);
    void setFontName(const QString& name);
    void setFontSize(double points);

    // Writes the text and style into the record (font size in whole
    // points), remembers the style in the settings and marks the record
    // changed.
    void save();
    // Edits not saved yet, also edits made after a Save.
    bool hasUnsavedChanges() const { return m_unsaved; }
    bool saved() const { return m_record->changed; }

    // A key that types one of the separators is dropped.
    static bool dropsTypedText(const QString& typed);

private:
    static QString installedFamily(const QString& name, const QString& fallback);

    NotesRecord* m_record;
    QString m_text;
    Style m_style;
    bool m_unsaved = false;
};
