#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The main toolbar's 35 positions and the state of the commands that need
// an open document.
namespace CommandTable {
enum class Kind { Button, Separator, Blank, GroupA, GroupB };

// Which rule enables a button.
enum class Availability {
    Always,   // usable without a document
    Document, // enabled while a document is open
    CropCopy, // disabled without a document; enabled only by a crop rectangle
    None      // separators and blank room
};

struct Entry {
    int number;          // 1..35, from the left
    const char* key;     // button key; empty for separators and blanks
    const char* toolTip;
    Kind kind;
    Availability availability;
};

const QVector<Entry>& toolbar();
const Entry* find(const QString& key);

// "Print" without a document, "Print (" + printer + ")" after one opened.
QString printToolTip(const QString& printerName);

// Menu items (by caption) enabled with a document and disabled without.
const QStringList& documentMenuItems();
// Menu items shown by EnableDocumentCommands (they stay visible after).
const QStringList& shownMenuItems();

// The command state both routines switch. Keys are toolbar keys or menu
// captions; unknown keys read as enabled and visible.
class State {
public:
    State();
    void enableDocumentCommands();
    void disableDocumentCommands();

    bool isEnabled(const QString& key) const { return m_enabled.value(key, true); }
    void setEnabled(const QString& key, bool on) { m_enabled[key] = on; }
    bool isPressed(const QString& key) const { return m_pressed.value(key, false); }
    // Pressing a group member releases the others of its group.
    void press(const QString& key);
    void release(const QString& key) { m_pressed[key] = false; }
    bool isMenuVisible(const QString& caption) const { return m_visible.value(caption, true); }

    // The zoom controls, the scale label and box, scroll bars and corner.
    bool zoomControlsEnabled = false;
    bool thumbVisible = false;
    bool scaleBoxEnabled = false;
    bool scrollBarsVisible = false;
    bool tabStripVisible = false;

    QStringList enabledToolbarKeys() const;

private:
    QHash<QString, bool> m_enabled;
    QHash<QString, bool> m_pressed;
    QHash<QString, bool> m_visible;
};
}
