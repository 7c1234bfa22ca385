/*
 * Keeps the NACA dialog's rules as data and string logic that run without widgets. A fixed table
 * gives each tab its caption, series key, title and code length, and every static lookup checks
 * the index against it. An object holds the current tab and the code text: selectTab resets the
 * code, keyPress applies the key filter and the length limit, keyRelease adds the series' own
 * rules, and accept runs checkLength on the current series. A key is meant to go through keyPress
 * and then keyRelease, as typeKey does, since the automatic dash and the "16" reset happen only on
 * release.
 */
#include "airfoil/NacaCodeEntry.h"

#include <initializer_list>

namespace {
struct Series {
    const char* caption;
    const char* key;
    const char* title;
    int codeLength;
};

// Rows are in tab order; code lengths count the dash of the modified series, e.g. 7 for "0012-34"
// and 8 for "24015-34".
const Series kSeries[NacaCodeEntry::SeriesCount] = {
    {"4 Digit", "NACA4", "NACA 4 Digit Airfoil", 4},
    {"4 Digit Mod", "NACA4MOD", "NACA Modified 4 Digit Airfoil", 7},
    {"5 Digit", "NACA5", "NACA 5 Digit Airfoil", 5},
    {"5 Digit Mod", "NACA5MOD", "NACA Modified 5 Digit Airfoil", 8},
    {"16 Series", "NACA16", "NACA 16 Series Airfoil", 5},
    {"Biconvex", "BICONVEX", "Symmetrical Biconvex Airfoil", 5},
};

// Each lookup goes through this, so an out-of-range index gives an empty string or 0 rather than
// reading past the table.
bool validIndex(int index)
{
    return index >= 0 && index < NacaCodeEntry::SeriesCount;
}

// Every line, the last one too, ends in CR LF, so pieces can be joined without adding breaks.
QString lines(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QLatin1String("\r\n");
    return text;
}

const char* const kFourDigitLines[] = {
    "Digit 1: The maximum camber in percentage of the chord.",
    "Digit 2: The position of the maximum camber in tenths of chord.",
    "Digits 3 & 4: The maximum thickness of the airfoil in percentage of chord.",
};
const char* const kFiveDigitLines[] = {
    "Digit 1: Multiplied by 3/2, gives the design lift coefficient in tenths.",
    "Digits 2 & 3: Divided by 2, give the position of the maximum camber in tenths of chord.",
    "Digits 4 & 5: The maximum thickness of the airfoil in percentage of chord.",
};
// Both tails start with ':' so one text serves both modified series after their own digit label,
// "Digit 6" and "Digit 7" or "Digit 7" and "Digit 8".
const char* const kLeadingEdgeTail =
    ": The first modification digit changes the roundness of the leading edge (LE).  A lower number "
    "creates a sharper LE and a higher number means a more blunt creates. A value of 6 indicates no change.";
const char* const kMaxThicknessTail =
    ": The second modification digit changes the location of maximum thickness in tenths.  The default "
    "is 30% for 4 digit.";
}

QString NacaCodeEntry::caption(int index)
{
    return validIndex(index) ? QString::fromLatin1(kSeries[index].caption) : QString();
}

QString NacaCodeEntry::key(int index)
{
    return validIndex(index) ? QString::fromLatin1(kSeries[index].key) : QString();
}

QString NacaCodeEntry::title(int index)
{
    return validIndex(index) ? QString::fromLatin1(kSeries[index].title) : QString();
}

int NacaCodeEntry::codeLength(int index)
{
    return validIndex(index) ? kSeries[index].codeLength : 0;
}

int NacaCodeEntry::indexOfKey(const QString& key)
{
    for (int i = 0; i < SeriesCount; ++i)
        if (key == QLatin1String(kSeries[i].key))
            return i;
    // A key not in the table gives -1, which checkLength reports as an unknown series.
    return -1;
}

QString NacaCodeEntry::description(int index)
{
    // The shared pieces are built on every call; cases 1 and 3 append the modification digit lines
    // after the base lines of their series.
    const QString four = lines({kFourDigitLines[0], kFourDigitLines[1], kFourDigitLines[2]});
    const QString five = lines({kFiveDigitLines[0], kFiveDigitLines[1], kFiveDigitLines[2]});
    const QString leadingEdge = QString::fromLatin1(kLeadingEdgeTail);
    const QString maxThickness = QString::fromLatin1(kMaxThicknessTail);
    const QString crlf = QStringLiteral("\r\n");
    switch (index) {
    case 0:
        return four + crlf +
            lines({"For example, the NACA 3417 airfoil has a camber of 3% located at 40% back of from the "
                   "leading edge with a maximum thickness of 17%."});
    case 1:
        return four + lines({"Digit 5: The \" - \" character."}) + QLatin1String("Digit 6") + leadingEdge + crlf +
            QLatin1String("Digit 7") + maxThickness + crlf + crlf +
            lines({"For example, the NACA 0012-34 modifies a 0012 to having a sharper LE and moves the maximum "
                   "thickness back to 40%"});
    case 2:
        return five + crlf +
            lines({"For example, the NACA 24015 has a a design lift coefficient of 0.3, a maximum camber located "
                   "20% back from the leading edge with a maximum thickness of 15%."});
    case 3:
        return five + crlf + QLatin1String("Digit 7") + leadingEdge + crlf + QLatin1String("Digit 8") +
            maxThickness + crlf + crlf +
            lines({"For example, the NACA 24015-34 modifies a 24015 to having a sharper LE and moves the maximum "
                   "thickness back to 40%"});
    case 4:
        return lines({"Digits 1 & 2: Series designator \"16\".",
                      "Digit 3: Indicates the design lift coefficient in tenths.",
                      "Digits 4: The maximum thickness of the airfoil in percentage of chord."}) +
            crlf +
            lines({"For example, the NACA 16221 has a a design lift coefficient of 0.2 with a maximum thickness "
                   "of 21%."});
    case 5:
        return lines({"Enter the thickness to chord ratio."}) + crlf +
            lines({"For example, 20 creates a thickness to chord ratio of 20 to 1, or 5%."});
    default:
        return QString();
    }
}

bool NacaCodeEntry::acceptsKey(int charCode)
{
    // Codes 46 to 57 are '.', '/' and '0' to '9', so letters and the minus sign never reach the
    // code.
    return charCode == BackspaceKey || (charCode >= 46 && charCode <= 57);
}

bool NacaCodeEntry::checkLength(const QString& key, const QString& code, QString* message)
{
    const int index = indexOfKey(key);
    if (index < 0) {
        if (message)
            *message = QStringLiteral("Unknown series \"%1\".").arg(key);
        return false;
    }
    const int length = codeLength(index);
    // Biconvex is exempt, so its code may be shorter than 5; codes longer than the length are not
    // refused here, only capped by maxLength while typing.
    if (key != QLatin1String("BICONVEX") && code.size() < length) {
        if (message)
            *message = QStringLiteral("The code requires %1 digits.").arg(length);
        return false;
    }
    return true;
}

NacaCodeEntry::NacaCodeEntry() = default;

void NacaCodeEntry::selectTab(int index)
{
    // An invalid index leaves both the tab and the code unchanged.
    if (!validIndex(index))
        return;
    m_tab = index;
    // The 16 series code starts from its designator "16"; every other tab starts empty.
    m_code = seriesKey() == QLatin1String("NACA16") ? QStringLiteral("16") : QString();
}

int NacaCodeEntry::maxLength() const
{
    return codeLength(m_tab);
}

void NacaCodeEntry::setCode(const QString& code)
{
    // left() keeps the first maxLength characters; shorter text is kept whole.
    m_code = code.left(maxLength());
}

bool NacaCodeEntry::keyPress(int charCode)
{
    if (!acceptsKey(charCode))
        return false;
    if (charCode == BackspaceKey)
        m_code.chop(1);
    else if (m_code.size() < maxLength())
        m_code.append(QChar(charCode));
    return true;
}

void NacaCodeEntry::keyRelease(int charCode)
{
    const QString key = seriesKey();
    // The dash goes after the base digits: at position 4 on the modified 4 digit tab, 5 on the
    // modified 5 digit tab, and nowhere on the others.
    const int dashAt = key == QLatin1String("NACA4MOD") ? 4 : key == QLatin1String("NACA5MOD") ? 5 : -1;
    if (dashAt > 0) {
        // Example on the modified 4 digit tab: the fourth digit of "0012" makes it "0012-";
        // Backspace there chops to "0012", which gets its dash back here and then loses two
        // characters, leaving "001"; Backspace on "0012-3" also ends at "001", since the dash is
        // then last.
        if (m_code.size() == dashAt && !m_code.endsWith(QLatin1Char('-')))
            m_code.append(QLatin1Char('-'));
        // Backspace right after the dash takes the digit before it too.
        if (m_code.endsWith(QLatin1Char('-')) && charCode == BackspaceKey)
            m_code.chop(2);
    } else if (key == QLatin1String("NACA16")) {
        // Backspace cannot eat into the prefix: "162" and "16" both come back as "16" after it.
        if (m_code.size() <= 2)
            m_code = QStringLiteral("16");
    }
}

void NacaCodeEntry::typeKey(int charCode)
{
    // Runs a key the way the dialog does, press rules before release rules.
    keyPress(charCode);
    keyRelease(charCode);
}

bool NacaCodeEntry::accept(QString* message) const
{
    return checkLength(seriesKey(), m_code, message);
}
