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

const QVector<Entry>& Toolbar();
const Entry* Find(const QString& key);

// "Print" without a document, "Print (" + printer + ")" after one opened.
QString PrintToolTip(const QString& printerName);

// Menu items (by caption) enabled with a document and disabled without.
const QStringList& DocumentMenuItems();
// Menu items shown by EnableDocumentCommands (they stay visible after).
const QStringList& ShownMenuItems();

// The command state both routines switch. Keys are toolbar keys or menu
// captions; unknown keys read as enabled and visible.
class State {
public:
    State();
    void EnableDocumentCommands();
    void DisableDocumentCommands();

    bool IsEnabled(const QString& key) const { return enabled_.value(key, true); }
    void SetEnabled(const QString& key, bool on) { enabled_[key] = on; }
    bool IsPressed(const QString& key) const { return pressed_.value(key, false); }
    // Pressing a group member releases the others of its group.
    void Press(const QString& key);
    void Release(const QString& key) { pressed_[key] = false; }
    bool IsMenuVisible(const QString& caption) const { return visible_.value(caption, true); }

    // The zoom controls, the scale label and box, scroll bars and corner.
    bool zoomControlsEnabled = false;
    bool thumbVisible = false;
    bool scaleBoxEnabled = false;
    bool scrollBarsVisible = false;
    bool tabStripVisible = false;

    QStringList EnabledToolbarKeys() const;

private:
    QHash<QString, bool> enabled_;
    QHash<QString, bool> pressed_;
    QHash<QString, bool> visible_;
};
}
