/*
 * Holds a note's text and style while it is edited and marks it unsaved only on real changes. On
 * save it writes the text and style into the NotesRecord and the style into the "Notes" settings,
 * where lastSavedStyle reads it for the next new note.
 */
#include "records/NotesEditorModel.h"

#include "core/Settings.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <cmath>

namespace {
const QString Section = QStringLiteral("Notes");
}

NotesEditorModel::Style NotesEditorModel::defaultStyle()
{
    Style s;
    const QFont font = QGuiApplication::font();
    s.fontName = font.family();
    // pointSizeF is -1 for a font sized in pixels; 9 points is used then.
    s.fontSize = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    return s;
}

NotesEditorModel::Style NotesEditorModel::lastSavedStyle()
{
    const Style d = defaultStyle();
    Style s;
    s.backColor = Settings::readInt(Section, QStringLiteral("BackColor"), d.backColor);
    s.foreColor = Settings::readInt(Section, QStringLiteral("ForeColor"), d.foreColor);
    s.fontName = installedFamily(Settings::read(Section, QStringLiteral("FontName"), d.fontName), d.fontName);
    s.fontSize = Settings::readNumber(Section, QStringLiteral("FontSize"), d.fontSize);
    // The negated range test also rejects NaN.
    if (!(s.fontSize >= 1 && s.fontSize <= 500))
        s.fontSize = d.fontSize;
    return s;
}

QString NotesEditorModel::installedFamily(const QString& name, const QString& fallback)
{
    // A note written where other fonts were installed keeps the default font.
    return !name.isEmpty() && QFontDatabase::hasFamily(name) ? name : fallback;
}

NotesEditorModel::NotesEditorModel(NotesRecord* record) : m_record(record)
{
    m_record->changed = false;
    // A note with empty text counts as new and takes the last saved style, whatever style its
    // record holds.
    if (!m_record->text.isEmpty()) {
        const Style d = defaultStyle();
        m_style.backColor = m_record->style.backColor;
        m_style.foreColor = m_record->style.foreColor;
        m_style.fontName = installedFamily(m_record->style.fontName, d.fontName);
        // A stored size below 1, such as 0, falls back to the default size.
        m_style.fontSize = m_record->style.fontSize >= 1 ? m_record->style.fontSize : d.fontSize;
        m_text = FileRecord::notesToText(m_record->text);
    } else {
        m_style = lastSavedStyle();
    }
}

void NotesEditorModel::setText(const QString& text)
{
    // Each setter does nothing for an equal value, so unsaved turns on only for a real change.
    if (text == m_text)
        return;
    m_text = text;
    m_unsaved = true;
}

void NotesEditorModel::setBackColor(qint32 color)
{
    if (color != m_style.backColor) {
        m_style.backColor = color;
        m_unsaved = true;
    }
}

void NotesEditorModel::setForeColor(qint32 color)
{
    if (color != m_style.foreColor) {
        m_style.foreColor = color;
        m_unsaved = true;
    }
}

void NotesEditorModel::setFontName(const QString& name)
{
    if (!name.isEmpty() && name != m_style.fontName) {
        m_style.fontName = name;
        m_unsaved = true;
    }
}

void NotesEditorModel::setFontSize(double points)
{
    // Sizes outside 1 to 500 are ignored.
    if (points >= 1 && points <= 500 && points != m_style.fontSize) {
        m_style.fontSize = points;
        m_unsaved = true;
    }
}

void NotesEditorModel::save()
{
    m_record->text = FileRecord::textToNotes(m_text);
    m_record->style.backColor = m_style.backColor;
    m_record->style.foreColor = m_style.foreColor;
    m_record->style.fontName = m_style.fontName;
    // Example: 10.5 is stored in the record as 11, since lround rounds halves away from zero,
    // while the settings keep 10.5.
    m_record->style.fontSize = int(std::lround(m_style.fontSize));
    Settings::writeNumber(Section, QStringLiteral("BackColor"), m_style.backColor);
    Settings::writeNumber(Section, QStringLiteral("ForeColor"), m_style.foreColor);
    Settings::write(Section, QStringLiteral("FontName"), m_style.fontName);
    Settings::writeNumber(Section, QStringLiteral("FontSize"), m_style.fontSize);
    m_record->changed = true;
    m_unsaved = false;
}

bool NotesEditorModel::dropsTypedText(const QString& typed)
{
    // Returns true at the first separator found; an empty string gives false.
    for (const QChar c : typed)
        if (FileRecord::isSeparator(c))
            return true;
    return false;
}
