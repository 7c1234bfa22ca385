/*
 * Checks the series code entry by calling what a tab change and a key press call: the code each
 * typed sequence leaves, each tab's length limit and starting text, the OK check with its message,
 * and the key filter over codes 0 to 127. The typing cases are parameterized. chars turns a string
 * into one key code per byte, and operator+ appends further keys such as backspaces. Every case
 * builds a fresh entry and selects its tab before typing, so no earlier text carries over.
 */
#include "airfoil/NacaCodeEntry.h"

#include <gtest/gtest.h>

namespace {

// The backspace key code, appended after typed characters to test deleting.
constexpr int Bs = NacaCodeEntry::BackspaceKey;

// One parameterized case: the tab named by its series key, the keys typed in order, and the code
// expected after them.
struct TypingCase {
    const char* tabKey;
    std::vector<int> keys;  // character codes typed one after the other
    const char* code;
};

// The cast through unsigned char keeps bytes above 127 positive instead of turning them into
// negative key codes.
std::vector<int> chars(const char* text)
{
    std::vector<int> keys;
    for (const char* p = text; *p; ++p)
        keys.push_back(static_cast<unsigned char>(*p));
    return keys;
}

// The left vector is taken by value, so the result is a new vector and lets a case write
// chars("241") + std::vector<int>{Bs, Bs}.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, GivesCode)
{
    const TypingCase& c = GetParam();
    NacaCodeEntry entry;
    // indexOfKey turns the series key into the tab index that selectTab takes.
    entry.selectTab(NacaCodeEntry::indexOfKey(c.tabKey));
    for (int key : c.keys)
        entry.typeKey(key);
    EXPECT_EQ(entry.code().toStdString(), c.code);
}

// Cases are named case0, case1 and so on from their place in the list. A trace: on NACA4MOD,
// "0012" shows "0012-", and one backspace then gives "001", so that backspace removes both the
// added dash and the digit before it.
INSTANTIATE_TEST_SUITE_P(
    Keys, Typing,
    ::testing::Values(
        TypingCase{"NACA4", chars("2412"), "2412"},
        TypingCase{"NACA4", chars("24125"), "2412"},               // the box is full at 4
        TypingCase{"NACA4", chars("a2-4 x1\r2"), "2412"},          // letters, minus, blanks dropped
        TypingCase{"NACA4", chars("./09"), "./09"},                // "." and "/" pass the filter
        TypingCase{"NACA4", chars("241") + std::vector<int>{Bs, Bs}, "2"},
        TypingCase{"NACA4MOD", chars("0012"), "0012-"},            // the dash comes by itself
        TypingCase{"NACA4MOD", chars("0012") + std::vector<int>{Bs}, "001"},
        TypingCase{"NACA4MOD", chars("001264"), "0012-64"},
        TypingCase{"NACA4MOD", chars("0012649"), "0012-64"},
        TypingCase{"NACA4MOD", chars("001") + std::vector<int>{Bs}, "00"},
        TypingCase{"NACA5MOD", chars("2301"), "2301"},
        TypingCase{"NACA5MOD", chars("23012"), "23012-"},
        TypingCase{"NACA5MOD", chars("2301234"), "23012-34"},
        TypingCase{"NACA5MOD", chars("23012") + std::vector<int>{Bs}, "2301"},
        TypingCase{"NACA5", chars("23012"), "23012"},              // no dash on the plain series
        TypingCase{"NACA16", {}, "16"},
        TypingCase{"NACA16", chars("212"), "16212"},
        TypingCase{"NACA16", chars("2") + std::vector<int>{Bs, Bs}, "16"},  // back to 1 character: "16" again
        TypingCase{"NACA16", chars("21299"), "16212"},
        TypingCase{"BICONVEX", chars("12.5/7"), "12.5/"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return "case" + std::to_string(info.index); });

// Tabs are visited in order. A '1' is typed before each switch, so every check also shows that the
// new tab dropped what the previous one held.
TEST(NacaCodeEntry, OpensOnTheFirstTabAndEachTabStartsAfresh)
{
    NacaCodeEntry entry;
    EXPECT_EQ(entry.seriesKey(), QStringLiteral("NACA4"));
    EXPECT_EQ(entry.maxLength(), 4);
    EXPECT_TRUE(entry.code().isEmpty());

    const struct {
        const char* key;
        int maxLength;
        const char* startCode;
    } tabs[] = {{"NACA4", 4, ""},  {"NACA4MOD", 7, ""}, {"NACA5", 5, ""},
                {"NACA5MOD", 8, ""}, {"NACA16", 5, "16"}, {"BICONVEX", 5, ""}};
    for (const auto& t : tabs) {
        // This goes into the tab that is current before the switch below.
        entry.typeKey('1');
        entry.selectTab(NacaCodeEntry::indexOfKey(t.key));
        EXPECT_EQ(entry.seriesKey(), QLatin1String(t.key));
        EXPECT_EQ(entry.maxLength(), t.maxLength) << t.key;
        EXPECT_EQ(entry.code().toStdString(), t.startCode) << t.key;
        EXPECT_FALSE(NacaCodeEntry::description(NacaCodeEntry::indexOfKey(t.key)).isEmpty());
        // Each description must end in a carriage return and line feed.
        EXPECT_TRUE(NacaCodeEntry::description(NacaCodeEntry::indexOfKey(t.key)).endsWith(QLatin1String("\r\n")));
    }
}

TEST(NacaCodeEntry, OkNeedsTheFullLengthExceptForBiconvex)
{
    const struct {
        const char* key;
        const char* code;
        const char* message;  // empty when OK closes the dialog
    } cases[] = {
        {"NACA4", "001", "The code requires 4 digits."},
        {"NACA4", "0012", ""},
        {"NACA4MOD", "0012-6", "The code requires 7 digits."},
        {"NACA4MOD", "0012-64", ""},
        {"NACA5", "2301", "The code requires 5 digits."},
        {"NACA5MOD", "23012-6", "The code requires 8 digits."},
        {"NACA16", "16", "The code requires 5 digits."},
        {"BICONVEX", "2", ""},
        {"BICONVEX", "", ""},
    };
    // A fresh entry per case. setCode puts the text in without passing through the key filter.
    for (const auto& c : cases) {
        NacaCodeEntry entry;
        entry.selectTab(NacaCodeEntry::indexOfKey(c.key));
        entry.setCode(c.code);
        QString message;
        // accept must return true exactly when no message is expected, and the message it writes
        // must match the expected text word for word.
        EXPECT_EQ(entry.accept(&message), *c.message == 0) << c.key << " " << c.code;
        EXPECT_EQ(message.toStdString(), c.message) << c.key << " " << c.code;
    }
}

TEST(NacaCodeEntry, KeyFilter)
{
    // Codes 0 to 127 are walked one by one. Only 8 and the run from '.' to '9' pass, and that run
    // also takes '/', which lies between them.
    for (int code = 0; code < 128; ++code)
        EXPECT_EQ(NacaCodeEntry::acceptsKey(code), code == 8 || (code >= '.' && code <= '9')) << code;
}
}
