/*
 * Tests the reader of Tag texts, which are KEY=value items separated by semicolons, and
 * modeInList, which decides whether a mode number belongs to a value. A table of cases runs as a
 * parameterised suite. Each case checks has, value and tagValue for one key, then the membership
 * of each listed mode. A separate test checks the item list that Tag keeps.
 */
#include "forms/Tag.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace velda {
namespace {

// One lookup in a Tag text and, when modes are given, the membership of each
// mode in the value found.
struct TagCase {
    const char* name;
    const char* tag;
    const char* key;
    bool has;
    const char* value;
    // Pairs of a mode number and whether modeInList must find it in the value read.
    std::vector<std::pair<int, bool>> modes;
};

// Keys match without regard to case, and the first item for a key wins even when its value is
// empty. Items without '=' are skipped, and a value keeps later '=' signs and its blanks. In a
// mode value '%' separates numbers and the end marks are optional. A lone number matches only
// itself, "!n" matches every mode but n, and an empty value matches none.
const std::vector<TagCase> kTagCases = {
    {"leading junk ignored, action", "3;ACC=C;VISIBLE=3;", "ACC", true, "C", {}},
    {"leading junk ignored, visible only in 3",
     "3;ACC=C;VISIBLE=3;",
     "VISIBLE",
     true,
     "3",
     {{3, true}, {0, false}, {1, false}, {33, false}}},
    {"first REQ wins", ";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;;ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;", "REQ", true, "NO", {}},
    {"first DEF wins even when empty", ";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;DEF=-1;", "DEF", true, "", {}},
    {"enabled list with both ends",
     ";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;DEF=-1;",
     "ENABLED",
     true,
     "%1%3%",
     {{1, true}, {3, true}, {2, false}, {0, false}, {13, false}}},
    {"lower-case key", "Enabled=;", "ENABLED", true, "", {{0, false}, {1, false}, {3, false}}},
    {"key asked in lower case", ";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=%0%4%;", "acc", true, "IMPORTAR", {}},
    {"no leading separator", "ENABLED=3;DEF=;", "ENABLED", true, "3", {{3, true}, {1, false}}},
    {"leading separator", ";ENABLED=3;DEF=;", "ENABLED", true, "3", {{3, true}, {1, false}}},
    {"no leading separator, empty default", "ENABLED=3;DEF=;", "DEF", true, "", {}},
    {"unordered list", ";ENABLED=%2%3%1;", "ENABLED", true, "%2%3%1", {{1, true}, {2, true}, {3, true}, {0, false}, {4, false}}},
    {"list without ends",
     ";ENABLED=0%1%2%4;",
     "ENABLED",
     true,
     "0%1%2%4",
     {{0, true}, {1, true}, {2, true}, {4, true}, {3, false}, {10, false}}},
    {"single number is not a digit set", ";ENABLED=10;", "ENABLED", true, "10", {{10, true}, {1, false}, {0, false}}},
    {"zero alone", ";VISIBLE=0;ENABLED=0;", "VISIBLE", true, "0", {{0, true}, {10, false}}},
    {"six alone", ";ENABLED=6;", "ENABLED", true, "6", {{6, true}, {60, false}}},
    {"all but an unused mode", ";ACC=S;VISIBLE=!7;", "VISIBLE", true, "!7", {{0, true}, {1, true}, {3, true}, {4, true}, {7, false}}},
    {"all but four", ";ACC=A;VISIBLE=!4;", "VISIBLE", true, "!4", {{4, false}, {0, true}, {14, true}, {40, true}}},
    {"empty list hides always", ";ACC=I;VISIBLE=;ENABLED=10;", "VISIBLE", true, "", {{0, false}, {10, false}}},
    {"unused number", ";ACC=I;VISIBLE=999;ENABLED=10;", "VISIBLE", true, "999", {{0, false}, {1, false}, {10, false}, {999, true}}},
    {"minus one", ";VISIBLE=%-1%;", "VISIBLE", true, "%-1%", {{0, false}, {1, false}}},
    {"ninety list without last end", ";VISIBLE=%90%92;", "VISIBLE", true, "%90%92", {{90, true}, {92, true}, {91, false}, {9, false}}},
    {"ninety list", ";ENABLED=90%91%92;", "ENABLED", true, "90%91%92", {{90, true}, {91, true}, {92, true}, {0, false}}},
    {"browse and empty list",
     ";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;",
     "ENABLED",
     true,
     "%0%4%",
     {{0, true}, {4, true}, {1, false}, {3, false}}},
    {"changed at run time",
     ";ACC=M;VISIBLE=%10%4%;ENABLED=%10%4%;",
     "VISIBLE",
     true,
     "%10%4%",
     {{10, true}, {4, true}, {1, false}, {0, false}}},
    {"blanks around the list", ";ENABLED= %1%3% ;", "ENABLED", true, " %1%3% ", {{1, true}, {3, true}, {2, false}}},
    {"missing key", ";ACC=O;VISIBLE=%1%3%;", "ENABLED", false, "", {{1, false}}},
    {"cancel marker", ";CAN=;ACC=S;", "CAN", true, "", {}},
    {"value holding an equals sign", ";DEF=a=b;", "DEF", true, "a=b", {}},
    {"empty tag", "", "ACC", false, "", {}},
    {"only separators", ";;;", "ACC", false, "", {}},
    {"data group", ";ENABLED=1;DTA=datosEmp;DEF=;", "DTA", true, "datosEmp", {}},
    {"Spanish key", ";ENABLED=1;DTA=datos;DEF=0;", "DEF", true, "0", {}},
};

// Shows a case by its description in gtest output.
void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.name;
}

class TagCases : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagCases, LookupAndModes)
{
    const TagCase& c = GetParam();
    const QString tag = QString::fromUtf8(c.tag);
    const QString key = QString::fromUtf8(c.key);
    EXPECT_EQ(Tag(tag).has(key), c.has);
    EXPECT_EQ(tagValue(tag, key), QString::fromUtf8(c.value));
    EXPECT_EQ(Tag(tag).value(key), QString::fromUtf8(c.value));
    for (const auto& [mode, in] : c.modes)
        EXPECT_EQ(modeInList(tagValue(tag, key), mode), in) << "mode " << mode;
}

// Test names may hold only letters, digits and underscores, so every other character of the case
// name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Forms, TagCases, ::testing::ValuesIn(kTagCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// items() keeps one entry per key in order of first appearance, with keys upper-cased. The later
// "ACC=X" is dropped, and neither "3" nor the empty item between ";;" gives an entry.
TEST(Tag, KeepsItemsInFirstOrderUpperCased)
{
    const Tag t(QStringLiteral("3;acc=C;Visible=3;;ACC=X;def="));
    ASSERT_EQ(t.items().size(), 3);
    EXPECT_EQ(t.items()[0].first, QStringLiteral("ACC"));
    EXPECT_EQ(t.items()[0].second, QStringLiteral("C"));
    EXPECT_EQ(t.items()[1].first, QStringLiteral("VISIBLE"));
    EXPECT_EQ(t.items()[2].first, QStringLiteral("DEF"));
}

} // namespace
} // namespace velda
