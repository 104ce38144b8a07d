/*
 * Runs machine readable zone lines through the Parser and compares its text, CSV and XML answers
 * with exact strings. Settings choose the form and the checks, TryParse picks a layout from the
 * lines, and WriteResult fills a buffer of given size. The text and CSV forms refuse a document
 * that fails an enabled check, while the XML form is written all the same and lists the error
 * codes inside. The expected strings depend on the specimens in MrzSpecimens.h and must change
 * with them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MrzSpecimens.h"
#include "text/MrzParser.h"
#include "text/MrzResultWriter.h"
#include "text/OcrMrzSetting.h"

using namespace Velmora::Ocr::OcrMrzParser;
using Velmora::Menu::OcrMrzSetting;

namespace {

using mrztest::kTd1;
using mrztest::kTd2;
using mrztest::kTd3;

// The field check is off by default because the unaltered specimens don't pass it.
OcrMrzSetting Settings(int32_t mode, bool checkDigits = true, bool fields = false)
{
    OcrMrzSetting s;
    s.outputMode = mode;
    s.checkDigitCheck = checkDigits;
    s.fieldCheck = fields;
    return s;
}

// Parses the lines in a fresh facade and answers what WriteResult wrote (or "<fail>").
std::string Answer(const std::vector<std::string>& lines, const OcrMrzSetting& settings,
                   int32_t size = kMrzResultCapacity)
{
    // Holds pointers into the caller's strings, so the lines must stay unchanged until the parser
    // is done.
    std::vector<const char*> pointers;
    for (const std::string& l : lines)
        pointers.push_back(l.c_str());
    Parser parser;
    parser.Configure(settings);
    // A separate answer keeps lines that fit no layout apart from a document the writer refused.
    if (parser.TryParse(pointers.data(), static_cast<int32_t>(pointers.size())) != 0)
        return "<no layout>";
    // At least one byte, so data() can be handed over even for a size of 0, and zero-filled so
    // that the text always ends.
    std::vector<char> out(static_cast<size_t>(std::max(size, 1)), '\0');
    if (parser.WriteResult(out.data(), size) != 0)
        return "<fail>";
    return out.data();
}

std::vector<std::string> Lines(const char* const* lines, int n)
{
    return std::vector<std::string>(lines, lines + n);
}

// Holds the parts the three specimens share, such as name and dates, as fixed text. Only the type,
// number, options, last check digit and errors vary, so this can't describe other documents.
std::string Xml(const std::string& type, const std::string& number, const std::string& numberCd,
                const std::string& options, const std::string& composite, const std::string& errors)
{
    return "<TravelDocument><MrzType>" + type + "</MrzType><Issued>UTO</Issued><DocType>"
           + (type == "MRP" ? "P" : "I") + "</DocType><DocNumber><Value>" + number + "</Value><CD>"
           + numberCd + "</CD></DocNumber><Name><Last>ERIKSSON</Last><Given>ANNA MARIA</Given>"
           "<Truncated>FALSE</Truncated></Name><Sex>F</Sex><Nationality>UTO</Nationality>"
           "<Birth><Value>740812</Value><CD>2</CD></Birth><Expiry><Value>120415</Value><CD>9</CD>"
           "</Expiry>" + options + "<CD>" + composite + "</CD><Error>" + errors
           + "</Error></TravelDocument>";
}

} // namespace

TEST(MrzParser, SpecimensInTheThreeForms)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> lines;
        std::string text;
        std::string csv;
        std::string xml;
    };
    // The CSV joins a value and its check digit in one field, L898902C3 and 6 as L898902C36, where
    // the XML keeps them in Value and CD. TD1 has two optional fields and the others one, which
    // gives its CSV one more comma.
    const Case cases[] = {
        {"TD3", Lines(kTd3, 2), std::string(kTd3[0]) + "," + kTd3[1],
         "MRP,P,UTO,L898902C36,ERIKSSON,ANNA MARIA,F,UTO,7408122,1204159,ZE184226B1,0",
         Xml("MRP", "L898902C3", "6", "<Option><Value>ZE184226B</Value><CD>1</CD></Option>", "0",
             "<Count>2</Count><Codes>4,5</Codes>")},
        {"TD1", Lines(kTd1, 3), std::string(kTd1[0]) + "," + kTd1[1] + "," + kTd1[2],
         "MRTD1,I,UTO,D231458907,ERIKSSON,ANNA MARIA,F,UTO,7408122,1204159,,,6",
         Xml("MRTD1", "D23145890", "7", "<Option><Value></Value></Option><Option><Value></Value></Option>",
             "6", "<Count>2</Count><Codes>4,5</Codes>")},
        {"TD2", Lines(kTd2, 2), std::string(kTd2[0]) + "," + kTd2[1],
         "MRTD2,I,UTO,D231458907,ERIKSSON,ANNA MARIA,F,UTO,7408122,1204159,,6",
         Xml("MRTD2", "D23145890", "7", "<Option><Value></Value></Option>", "6",
             "<Count>2</Count><Codes>4,5</Codes>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Answer(c.lines, Settings(kMrzOutputLines)), c.text);
        EXPECT_EQ(Answer(c.lines, Settings(kMrzOutputCsv)), c.csv);
        EXPECT_EQ(Answer(c.lines, Settings(kMrzOutputXml)), c.xml);
        // The specimens' made-up country fails the field check in the first two forms only.
        EXPECT_EQ(Answer(c.lines, Settings(kMrzOutputLines, true, true)), "<fail>");
        EXPECT_EQ(Answer(c.lines, Settings(kMrzOutputCsv, true, true)), "<fail>");
        EXPECT_EQ(Answer(c.lines, Settings(kMrzOutputXml, true, true)), c.xml);
        // No XML form fits the 255 characters of a plain answer.
        EXPECT_EQ(Answer(c.lines, Settings(kMrzOutputXml), 255), "<fail>");
    }
    EXPECT_EQ(std::count(cases[0].csv.begin(), cases[0].csv.end(), ','), 11);
    EXPECT_EQ(std::count(cases[1].csv.begin(), cases[1].csv.end(), ','), 12);
}

TEST(MrzParser, AlteredSpecimensInTheThreeForms)
{
    std::vector<std::string> wrongDigit = Lines(kTd3, 2);
    // Index 9 is the check digit behind the nine characters of the number, changed here from 6 to
    // 7. The composite digit covers it with weight 7, so that sum shifts by 7 and fails too. This
    // is why both 13 and 16 are added to the codes below.
    wrongDigit[1][9] = '7';
    EXPECT_EQ(Answer(wrongDigit, Settings(kMrzOutputLines)), "<fail>");
    EXPECT_EQ(Answer(wrongDigit, Settings(kMrzOutputCsv)), "<fail>");
    EXPECT_EQ(Answer(wrongDigit, Settings(kMrzOutputLines, false)),
              std::string(kTd3[0]) + "," + wrongDigit[1]);
    EXPECT_EQ(Answer(wrongDigit, Settings(kMrzOutputCsv, false)),
              "MRP,P,UTO,L898902C37,ERIKSSON,ANNA MARIA,F,UTO,7408122,1204159,ZE184226B1,0");
    EXPECT_EQ(Answer(wrongDigit, Settings(kMrzOutputXml)),
              Xml("MRP", "L898902C3", "7", "<Option><Value>ZE184226B</Value><CD>1</CD></Option>", "0",
                  "<Count>4</Count><Codes>13,16,4,5</Codes>"));

    // A real country passes the field check.
    std::vector<std::string> known = Lines(kTd3, 2);
    // Issuing state and nationality lie outside the check digit sums of this layout, so they can
    // be replaced without computing new digits.
    known[0].replace(2, 3, "NLD");
    known[1].replace(10, 3, "NLD");
    EXPECT_EQ(Answer(known, Settings(kMrzOutputCsv, true, true)),
              "MRP,P,NLD,L898902C36,ERIKSSON,ANNA MARIA,F,NLD,7408122,1204159,ZE184226B1,0");
    EXPECT_NE(Answer(known, Settings(kMrzOutputXml, true, true)).find("<Count>0</Count><Codes></Codes>"),
              std::string::npos);
    std::vector<std::string> unknown = known;
    // Only the nationality is unknown now and only code 5 remains; code 4 therefore belongs to the
    // issuing state.
    unknown[1].replace(10, 3, "XKX");
    EXPECT_EQ(Answer(unknown, Settings(kMrzOutputLines, true, true)), "<fail>");
    EXPECT_NE(Answer(unknown, Settings(kMrzOutputXml, true, true)).find("<Codes>5</Codes>"),
              std::string::npos);

    // A bad birth date with correct check digits fails only the field check.
    std::vector<std::string> badDate = known;
    // Month 13 with a matching digit: 7·7 + 4·3 + 1·1 + 3·7 + 1·3 + 2·1 = 88, so 8. In the
    // composite the birth field's share goes from 70 to 80, which leaves its last digit as it was.
    badDate[1].replace(13, 7, "7413128");
    EXPECT_EQ(Answer(badDate, Settings(kMrzOutputLines, true, true)), "<fail>");
    EXPECT_EQ(Answer(badDate, Settings(kMrzOutputLines, true, false)), known[0] + "," + badDate[1]);
    EXPECT_NE(Answer(badDate, Settings(kMrzOutputXml)).find("<Birth><Value>741312</Value><CD>8</CD></Birth>"),
              std::string::npos);

    // A card whose number check digit is the filler: '<' written as an entity.
    std::vector<std::string> filler = Lines(kTd1, 3);
    filler[0][14] = '<';
    // The replaced digit 7 stood under weight 7 and gave 49 to the composite sum, and the filler
    // gives 0. The composite therefore goes from 6 to 7, since 6 - 49 = -43 and that is 7 modulo
    // 10.
    filler[1][29] = '7';
    const std::string xml = Answer(filler, Settings(kMrzOutputXml));
    EXPECT_NE(xml.find("<DocNumber><Value>D23145890</Value><CD>&lt;</CD></DocNumber>"), std::string::npos);
    EXPECT_NE(xml.find("<Codes>13,3,4,5</Codes>"), std::string::npos);
}

TEST(MrzParser, LayoutSelection)
{
    // Lines of nothing but fillers are enough here, because the layout is chosen by the number and
    // length of the lines and not by what they hold.
    const std::string l44(44, '<');
    const std::string l36(36, '<');
    const std::string l30(30, '<');
    struct Case
    {
        std::vector<const char*> lines;
        int32_t result;
        int32_t kind;
    };
    // Two lines of 44 give kind 0, three of 30 kind 1 and two of 36 kind 2. Mixed lengths, a wrong
    // number of lines or a null line give no layout.
    const Case cases[] = {
        {{l44.c_str(), l44.c_str()}, 0, 0},
        {{l30.c_str(), l30.c_str(), l30.c_str()}, 0, 1},
        {{l36.c_str(), l36.c_str()}, 0, 2},
        {{l44.c_str(), l36.c_str()}, 1, -1},
        {{l44.c_str()}, 1, -1},
        {{l30.c_str(), l30.c_str()}, 1, -1},
        {{l44.c_str(), nullptr}, 1, -1},
        {{l44.c_str(), l44.c_str(), l44.c_str()}, 1, -1},
    };
    for (const Case& c : cases) {
        Parser parser;
        EXPECT_EQ(parser.TryParse(c.lines.data(), static_cast<int32_t>(c.lines.size())), c.result);
        if (c.result == 0) {
            ASSERT_NE(parser.Current(), nullptr);
            EXPECT_EQ(parser.Current()->GetKind(), c.kind);
        } else {
            EXPECT_EQ(parser.Current(), nullptr);
            EXPECT_FALSE(parser.IsValid());
        }
    }
    Parser parser;
    EXPECT_EQ(parser.TryParse(nullptr, 2), 1);
    const char* good[] = {kTd3[0], kTd3[1]};
    ASSERT_EQ(parser.TryParse(good, 2), 0);
    const char* bad[] = {kTd3[0]};
    EXPECT_EQ(parser.TryParse(bad, 1), 1);
    EXPECT_EQ(parser.Current(), nullptr); // a failed try forgets the last document
}

TEST(MrzParser, Validity)
{
    const char* lines[] = {kTd3[0], kTd3[1]};
    Parser parser;
    EXPECT_FALSE(parser.IsValid());
    // Validity is worked out from the current settings, so calling Configure again changes the
    // answer for the same parsed document without another TryParse.
    parser.Configure(Settings(kMrzOutputLines, true, false));
    ASSERT_EQ(parser.TryParse(lines, 2), 0);
    EXPECT_TRUE(parser.IsValid());
    parser.Configure(Settings(kMrzOutputLines, true, true));
    EXPECT_FALSE(parser.IsValid());
    parser.Configure(Settings(kMrzOutputLines, false, false));
    EXPECT_TRUE(parser.IsValid());
    // An unknown output mode doesn't make the document invalid; only WriteResult fails on it.
    parser.Configure(Settings(7, false, false));
    EXPECT_TRUE(parser.IsValid());
    char out[kMrzResultCapacity];
    EXPECT_EQ(parser.WriteResult(out, sizeof(out)), 1); // unknown mode
    EXPECT_EQ(parser.OutputMode(), 7);
}

TEST(MrzParser, WritersReportTextThatDoesNotFit)
{
    const char* lines[] = {kTd3[0], kTd3[1]};
    Parser parser;
    parser.Configure(Settings(kMrzOutputLines, true, false));
    ASSERT_EQ(parser.TryParse(lines, 2), 0);
    char out[100];
    EXPECT_EQ(parser.WriteResult(out, 90), 0); // 44 + 1 + 44 and the terminator
    EXPECT_EQ(parser.WriteResult(out, 89), 1);
    EXPECT_EQ(parser.WriteResult(nullptr, 100), 1);
    EXPECT_EQ(parser.WriteResult(out, 0), 1);

    // The XML form stops at a Count that does not fit.
    parser.Configure(Settings(kMrzOutputXml));
    const std::string full = Answer(Lines(kTd3, 2), Settings(kMrzOutputXml));
    const size_t count = full.find("<Count>");
    // From where "<Count>" would begin there is room for four characters and the terminator, too
    // little for that tag.
    std::vector<char> buffer(count + 5, '\0');
    EXPECT_EQ(parser.WriteResult(buffer.data(), static_cast<int32_t>(buffer.size())), 1);
    EXPECT_EQ(std::string(buffer.data()).find("Codes"), std::string::npos);
}

TEST(MrzParser, EveryLayoutFitsTheResultRoom)
{
    // Every character '>', each written as "&gt;": the largest element a layout can give.
    struct Layout
    {
        int lines;
        int length;
    };
    // The composition of '>' alone turns the 88 or 90 characters of a document into up to four
    // times as many, yet all must stay below kMrzResultCapacity.
    const Layout layouts[] = {{2, 44}, {3, 30}, {2, 36}};
    for (const Layout& l : layouts) {
        std::vector<std::string> lines(static_cast<size_t>(l.lines), std::string(static_cast<size_t>(l.length), '>'));
        const std::string xml = Answer(lines, Settings(kMrzOutputXml));
        EXPECT_NE(xml, "<fail>") << l.length;
        EXPECT_LT(xml.size(), static_cast<size_t>(kMrzResultCapacity));
    }
    // A card number continued over 13 more characters is the longest number of all.
    const std::vector<std::string> card = {std::string(14, '>') + "<" + std::string(14, '>') + "<",
                                           std::string(30, '>'), std::string(30, '>')};
    const std::string xml = Answer(card, Settings(kMrzOutputXml));
    std::string number;
    // The first line gives nine characters of the number, then a filler in place of the check
    // digit, then 14 more characters. The last of these is the check digit, so the number has 9 +
    // 13 = 22 characters.
    for (int i = 0; i < 22; ++i)
        number += "&gt;";
    EXPECT_NE(xml.find("<DocNumber><Value>" + number + "</Value><CD>&gt;</CD></DocNumber>"),
              std::string::npos);
    EXPECT_LT(xml.size(), static_cast<size_t>(kMrzResultCapacity));
}

TEST(MrzParser, AppendXmlEscaped)
{
    // Exactly large enough: "a&lt;b&gt;&" has 11 characters plus the terminator. Only the angle
    // brackets become entities here; the & is copied as it is, unlike in the titles of format
    // files.
    char out[12] = "a";
    EXPECT_EQ(AppendXmlEscaped(out, sizeof(out), "<b>&"), 0);
    EXPECT_STREQ(out, "a&lt;b&gt;&");
    // After "abc" two more characters would fit but "&lt;" needs four. It is left out whole, so
    // the buffer never ends in half an entity.
    char small[6] = "ab";
    EXPECT_EQ(AppendXmlEscaped(small, sizeof(small), "c<"), 1);
    EXPECT_STREQ(small, "abc"); // what fitted stays
    EXPECT_EQ(AppendXmlEscaped(nullptr, 4, "x"), 1);
    EXPECT_EQ(AppendXmlEscaped(small, sizeof(small), nullptr), 1);
    // Kinds run from 0 to 2; a number beyond them gives an empty name and not a null pointer.
    EXPECT_STREQ(MrzKindName(3), "");
}
