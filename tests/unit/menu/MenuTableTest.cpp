/*
 * Exercises a command table on its own, without menus or records. Entries are added first;
 * ParseCommand then matches prefix, key and digits and holds the number as a pending value, which
 * reaches the entry only through CommitValue. The later tests cover the XML line, written and read
 * entry by entry, and the plain value list. The calls that can fail return 0 for success and 1 for
 * failure.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "menu/MenuTable.h"

using Velmora::Menu::FormatValueList;
using Velmora::Menu::MenuTable;
using Velmora::Menu::MenuTableStorage;

namespace {

enum { Dft, DtpEna, Timeout, Y2Max, Ord };

struct ExpTable
{
    MenuTableStorage<6> storage;
    MenuTable table{"OCREXP", storage};
    ExpTable()
    {
        table.AddCommand(Dft, "DFT");
        // The arguments are default, id, key and the number of allowed values, so the largest
        // value is one less: 2 allows 0 and 1, 10001 allows up to 10000.
        table.AddValue(1, DtpEna, "DTPENA", 2);
        table.AddValue(2000, Timeout, "TIMEOUT", 10001);
        table.AddValue(99, Y2Max, "Y2MAX", 100);
        table.AddValue(0, Ord, "ORD", 4);
    }
};

struct ParseCase
{
    const char* text;
    int32_t result;
    int32_t currentId;   // -1: no entry matched
    int32_t pending;     // value read when accepted
    const char* echo;    // what was consumed, when accepted
};

TEST(MenuTable, ParsesOneCommandAndReportsWhatItConsumed)
{
    // The largest value decides how many digits are read: one for DTPENA, two for Y2MAX, five for
    // TIMEOUT. Y2MAX100 is thus taken as 10 with a 0 left over, while TIMEOUT20000 is read in full
    // and refused. A refused number still leaves currentId at the matched entry.
    const ParseCase cases[] = {
        {"OCREXPDTPENA1", 0, DtpEna, 1, "OCREXPDTPENA1"},
        {"OCREXPDTPENA2", 1, DtpEna, -1, nullptr},             // above the largest value
        {"OCREXPDTPENA10", 0, DtpEna, 1, "OCREXPDTPENA1"},     // the 0 is left for the next command
        {"OCREXPTIMEOUT2000", 0, Timeout, 2000, "OCREXPTIMEOUT2000"},  // fewer digits than the largest
        {"OCREXPTIMEOUT0020", 0, Timeout, 20, "OCREXPTIMEOUT0020"},
        {"OCREXPTIMEOUT10000", 0, Timeout, 10000, "OCREXPTIMEOUT10000"},
        {"OCREXPTIMEOUT20000", 1, Timeout, -1, nullptr},
        {"OCREXPTIMEOUT70000", 1, Timeout, -1, nullptr},       // 70000 narrowed to 16 bits would be 4464
        {"OCREXPTIMEOUT99999", 1, Timeout, -1, nullptr},
        {"OCREXPTIMEOUT", 1, -1, -1, nullptr},                 // a value key without digits does not match
        {"OCREXPTIMEOUTX", 1, -1, -1, nullptr},
        {"OCREXPY2MAX99", 0, Y2Max, 99, "OCREXPY2MAX99"},
        {"OCREXPY2MAX100", 0, Y2Max, 10, "OCREXPY2MAX10"},    // two digits read
        {"OCREXPDFT", 0, Dft, 0, "OCREXPDFT"},
        {"OCREXPDFTX", 0, Dft, 0, "OCREXPDFT"},
        {"OCREXPORD3;", 0, Ord, 3, "OCREXPORD3"},
        {"ocrexpDTPENA1", 1, -1, -1, nullptr},
        {"OCRExpDTPENA1", 1, -1, -1, nullptr},
        {"OCREXPdtpena1", 1, -1, -1, nullptr},
        {"OCREXPXYZ1", 1, -1, -1, nullptr},
        {"OCREX", 1, -1, -1, nullptr},
        {"", 1, -1, -1, nullptr},
    };
    for (const ParseCase& c : cases) {
        ExpTable t;
        // Filled beforehand, so that a parse which forgets to write the echo cannot pass by luck.
        char echo[800] = "junk";
        const int32_t result = t.table.ParseCommand(echo, sizeof echo, c.text, static_cast<int32_t>(std::strlen(c.text)));
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(t.table.CurrentId(), c.currentId) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(t.table.PendingValue(), c.pending) << c.text;
            EXPECT_STREQ(echo, c.echo) << c.text;
        }
    }
    // A six-digit run: five digits are read (10000 is accepted) and the last 0 is left over.
    ExpTable t;
    char echo[800];
    EXPECT_EQ(t.table.ParseCommand(echo, sizeof echo, "OCREXPTIMEOUT100000", 19), 0);
    EXPECT_STREQ(echo, "OCREXPTIMEOUT10000");
}

TEST(MenuTable, NeverReadsPastTheGivenLengthOrAnEchoTooSmall)
{
    ExpTable t;
    char echo[800];
    // Only "OCREXPDTP" may be read: no key matches.
    EXPECT_EQ(t.table.ParseCommand(echo, sizeof echo, "OCREXPDTPENA1", 9), 1);
    // Digits beyond the length are not read.
    EXPECT_EQ(t.table.ParseCommand(echo, sizeof echo, "OCREXPTIMEOUT2000", 15), 0);
    // Prefix and key take 13 of the 15 characters, which leaves two digits.
    EXPECT_STREQ(echo, "OCREXPTIMEOUT20");
    // The echo must hold prefix, key and digits.
    char small[13];
    // The command has 13 characters and the terminating null needs one more, so 13 bytes fail and
    // 14 are enough.
    EXPECT_EQ(t.table.ParseCommand(small, sizeof small, "OCREXPDTPENA1", 13), 1);
    char exact[14];
    EXPECT_EQ(t.table.ParseCommand(exact, sizeof exact, "OCREXPDTPENA1", 13), 0);
    // A null echo of size 0 does not fail the parse; the other tests use this when they need no
    // echo.
    EXPECT_EQ(t.table.ParseCommand(nullptr, 0, "OCREXPDTPENA1", 13), 0);
}

TEST(MenuTable, CommitsOnlyAcceptedValueEntries)
{
    ExpTable t;
    EXPECT_EQ(t.table.ParseCommand(nullptr, 0, "OCREXPORD3", 10), 0);
    t.table.CommitValue();
    EXPECT_EQ(t.table.GetValue(Ord), 3);
    EXPECT_EQ(t.table.ParseCommand(nullptr, 0, "OCREXPORD4", 10), 1);
    // The refused ORD4 left nothing to commit, so the 3 from before must stay.
    t.table.CommitValue();
    EXPECT_EQ(t.table.GetValue(Ord), 3);
    EXPECT_EQ(t.table.ParseCommand(nullptr, 0, "OCREXPDFT", 9), 0);
    // A command without a value commits nothing either: its entry reads 0 and ORD keeps its 3.
    t.table.CommitValue();
    EXPECT_EQ(t.table.GetValue(Dft), 0);
    EXPECT_EQ(t.table.GetValue(Ord), 3);
    EXPECT_EQ(t.table.GetValue(42), -1);
    t.table.ResetToDefaults();
    EXPECT_EQ(t.table.GetValue(Ord), 0);
    EXPECT_EQ(t.table.GetValue(Timeout), 2000);
}

TEST(MenuTable, RefusesEntriesPastItsCapacityAndCommandsWithoutAName)
{
    MenuTableStorage<2> storage;
    MenuTable table("OCRALL", storage);
    EXPECT_EQ(table.AddCommand(0, "DFT"), 0);
    EXPECT_EQ(table.AddValue(1, 1, "ENA", 2), 0);
    // The storage has two places, so the third entry is refused and its key does not parse later.
    EXPECT_EQ(table.AddValue(1, 2, "DCD", 7), 1);
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.ParseCommand(nullptr, 0, "OCRALLDCD1", 10), 1);

    MenuTableStorage<1> none;
    // With a null name there is no prefix to match, and even the bare key must be refused.
    MenuTable unnamed(nullptr, none);
    unnamed.AddCommand(0, "DFT");
    EXPECT_EQ(unnamed.ParseCommand(nullptr, 0, "DFT", 3), 1);
}

TEST(MenuTable, SavesValuesAsOneLineAndLoadsThemBack)
{
    ExpTable t;
    t.table.SetValue(DtpEna, 0);
    t.table.SetValue(Timeout, 3000);
    char line[2000];
    ASSERT_EQ(t.table.SaveXml(line, sizeof line), 0);
    // One element for each value entry, in the order they were added. DFT carries no value and
    // gets no element.
    EXPECT_STREQ(line, "<OCREXP cm=\"DTPENA\">0</OCREXP><OCREXP cm=\"TIMEOUT\">3000</OCREXP>"
                       "<OCREXP cm=\"Y2MAX\">99</OCREXP><OCREXP cm=\"ORD\">0</OCREXP>");

    ExpTable u;
    // The second table starts from 1 and 2000, so the 0 and 3000 read below can only come from the
    // line.
    ASSERT_EQ(u.table.LoadXml(line, sizeof line), 0);
    EXPECT_EQ(u.table.GetValue(DtpEna), 0);
    EXPECT_EQ(u.table.GetValue(Timeout), 3000);

    // A buffer too small fails.
    char small[40];
    EXPECT_EQ(t.table.SaveXml(small, sizeof small), 1);
}

TEST(MenuTable, LoadStopsAtAMissingElementAndReadsBadTextAsZero)
{
    struct LoadCase
    {
        const char* line;
        int32_t result;
        int32_t dtpena, timeout;
    };
    // A missing or unfinished element ends the load with 1 but keeps what was read before it: 42
    // stays in TIMEOUT although ORD is absent. Text that is not purely digits, such as -1 or 2a,
    // becomes 0 and the load still succeeds.
    const LoadCase cases[] = {
        // ORD is missing: the entries before it have been read.
        {"<OCREXP cm=\"DTPENA\">0</OCREXP><OCREXP cm=\"TIMEOUT\">42</OCREXP><OCREXP cm=\"Y2MAX\">7</OCREXP>", 1, 0, 42},
        {"<OCREXP cm=\"DTPENA\">-1</OCREXP><OCREXP cm=\"TIMEOUT\">2a</OCREXP><OCREXP cm=\"Y2MAX\">7</OCREXP>"
         "<OCREXP cm=\"ORD\">1</OCREXP>", 0, 0, 0},
        // No range check: a loaded value may lie above the largest one.
        {"<OCREXP cm=\"DTPENA\">5</OCREXP><OCREXP cm=\"TIMEOUT\">65000</OCREXP><OCREXP cm=\"Y2MAX\">7</OCREXP>"
         "<OCREXP cm=\"ORD\">1</OCREXP>", 0, 5, 65000},
        {"<OCREXP cm=\"DTPENA\">1", 1, 1, 2000},
    };
    for (const LoadCase& c : cases) {
        ExpTable t;
        EXPECT_EQ(t.table.LoadXml(c.line, static_cast<int32_t>(std::strlen(c.line))), c.result) << c.line;
        EXPECT_EQ(t.table.GetValue(DtpEna), c.dtpena) << c.line;
        // The expected value is narrowed to 16 signed bits: 65000 reads back as 65000 - 65536 =
        // -536, while the smaller ones are unchanged.
        EXPECT_EQ(t.table.GetValue(Timeout), static_cast<int16_t>(c.timeout)) << c.line;
    }
    // A value text of more than 100 characters fails.
    ExpTable t;
    const std::string longValue = "<OCREXP cm=\"DTPENA\">" + std::string(101, '1') + "</OCREXP>";
    EXPECT_EQ(t.table.LoadXml(longValue.c_str(), static_cast<int32_t>(longValue.size())), 1);
}

TEST(MenuTable, FormatsTheValueList)
{
    const int32_t values[] = {1, 0, 2};
    char buffer[6];
    // Five characters and the terminating null just fill the 6 bytes. With 5 the call fails and
    // leaves the buffer alone, as the untouched abc shows.
    EXPECT_EQ(FormatValueList(buffer, 6, values, 3), 0);
    EXPECT_STREQ(buffer, "1,0,2");
    char small[5] = "abc";
    EXPECT_EQ(FormatValueList(small, 5, values, 3), 1);
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(FormatValueList(buffer, 1, values, 0), 0);
    EXPECT_STREQ(buffer, "");
}

} // namespace
