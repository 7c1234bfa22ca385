#pragma once
#include <QString>

// The rules of the NACA section dialog, without the dialog: the six series
// on their tabs, the code box's length and key filter, the automatic dash of
// the modified series, the "16" of the 16 series and the length check on OK.
class NacaCodeEntry {
public:
    static constexpr int BackspaceKey = 8;
    static constexpr int SeriesCount = 6;

    // Tab caption, series key, series title and code length of tab index.
    static QString caption(int index);
    static QString key(int index);
    static QString title(int index);
    static int codeLength(int index);
    // The read-only description of the tab, each line ending in CR LF.
    static QString description(int index);
    // Tab index of a series key, -1 when there is none.
    static int indexOfKey(const QString& key);

    // Only ".", "/", the digits and Backspace reach the code box.
    static bool acceptsKey(int charCode);

    // The OK test for a series and a code: false with the message when the
    // code is too short for a series other than "BICONVEX".
    static bool checkLength(const QString& key, const QString& code, QString* message);

    // The dialog as it opens: first tab, empty code, at most 4 characters.
    NacaCodeEntry();

    // Selecting a tab empties the code (the 16 series starts from "16").
    void selectTab(int index);
    int tabIndex() const { return m_tab; }
    QString seriesKey() const { return key(m_tab); }
    // The most characters the code box holds (5 on "Biconvex").
    int maxLength() const;

    QString code() const { return m_code; }
    // The box's text as changed by other means; cut to the maximum length.
    void setCode(const QString& code);

    // A key typed at the end of the code: dropped by the filter, Backspace
    // removes the last character, other keys append while there is room.
    // Returns false when the key was dropped.
    bool keyPress(int charCode);
    // After each key in the box: the automatic dash and its Backspace, the
    // "16" reset. The caret belongs at the end afterwards.
    void keyRelease(int charCode);
    // KeyPress followed by KeyRelease.
    void typeKey(int charCode);

    // OK: true when the code may be handed over with SeriesKey(); otherwise
    // false with the message to show, and the dialog stays open.
    bool accept(QString* message) const;

private:
    int m_tab = 0;
    QString m_code;
};
