// page_protocol_test.cpp: the numbers the web page's script and the program share: every name the script uses is one the program gives it, each standing for one number.
#include "page_protocol.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using Tables = std::map<std::string, std::map<std::string, int>>;

/* The protocol's tables, read back from its JSON: "TABLE":{"Name":n,...}. */
Tables ParsedProtocol()
{
    const std::string Json = win16::PageProtocol();
    const std::regex TableShape(R"re("(\w+)":\{([^}]*)\})re"), RowShape(R"re("(\w+)":(-?\d+))re");
    Tables Parsed;
    for (std::sregex_iterator Table(Json.begin(), Json.end(), TableShape), End; Table != End; ++Table) {
        const std::string Rows = (*Table)[2];
        for (std::sregex_iterator Row(Rows.begin(), Rows.end(), RowShape); Row != End; ++Row)
            Parsed[(*Table)[1]][(*Row)[1]] = std::stoi((*Row)[2]);
    }
    return Parsed;
}

std::string PageScript()
{
    std::ifstream In(WEB_PAGE_SCRIPT);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

TEST(PageProtocol, EveryNameTheScriptUsesIsOneTheProgramGivesIt)
{
    const Tables Protocol = ParsedProtocol();
    const std::string Script = PageScript();
    ASSERT_FALSE(Script.empty()) << WEB_PAGE_SCRIPT;
    const std::regex Use(R"(VP\.(EVENT|PART|CONTROL|SHOWN|KEY)\.(\w+))");
    std::set<std::string> Used;
    for (std::sregex_iterator It(Script.begin(), Script.end(), Use), End; It != End; ++It) {
        const std::string Table = (*It)[1], Name = (*It)[2];
        Used.insert(Table);
        auto Found = Protocol.find(Table);
        EXPECT_TRUE(Found != Protocol.end() && Found->second.count(Name)) << "the script uses VP." << Table << "." << Name;
    }
    EXPECT_EQ((std::set<std::string>{"EVENT", "PART", "CONTROL", "SHOWN", "KEY"}), Used) << "each table is used";
}

TEST(PageProtocol, EachNameOfATableStandsForANumberOfItsOwn)
{
    for (const auto &[Table, Rows] : ParsedProtocol()) {
        std::set<int> Numbers;
        for (const auto &[Name, nNumber] : Rows)
            EXPECT_TRUE(Numbers.insert(nNumber).second) << Table << "." << Name << " shares the number " << nNumber;
        EXPECT_FALSE(Rows.empty()) << Table;
    }
    EXPECT_EQ(0, win16::ControlKindNumber(win16::ControlKind::Dialog)) << "a kind the page does not draw has no number";
}

} // namespace
