// The derivation trace: off, no file is made; on, every formula of the
// process is traced into one file, in order: the heading, the reductions,
// the tree, the DERIVE record and the outcome. Each test runs in a fresh
// process in a directory of its own, since the file is opened once per
// process in the current directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "fresh_process.h"
#include "language_fixture.h"

namespace {

using namespace forms_test;

// A fresh directory made the current one.
std::filesystem::path enter_scratch_directory()
{
    char pattern[] = "/tmp/derivation_trace_XXXXXX";
    const char *made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    std::filesystem::current_path(made);
    return made;
}

// Parses the formula of field d of a form holding integers a and b.
void parse_form(const char *name, const char *text)
{
    FIELD *d = simple_field({"d", -DB_FLT_TYPE, 9, "-f12.2", 12}, 0);
    FIELD *a = simple_field({"a", DB_INT_TYPE, 4, "i6", 6}, 1);
    FIELD *b = simple_field({"b", DB_INT_TYPE, 4, "i6", 6}, 2);
    formula(d, text);
    FRAME *frame = frame_of(name, {d, a, b});
    EXPECT_EQ(FDcrfrm(&frame), 1);
}

std::string contents(const std::filesystem::path &file)
{
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The trace with every address replaced by the order of its first
// appearance ("@1", "@2", ...), so that a golden file can hold it.
std::string with_addresses_numbered(const std::string &trace)
{
    static const std::regex address("0x[0-9a-f]+");
    std::map<std::string, int> numbers;
    std::string out;
    auto at = trace.cbegin();
    for (std::sregex_iterator it(trace.begin(), trace.end(), address), end; it != end; ++it) {
        out.append(at, trace.cbegin() + it->position());
        const auto inserted = numbers.emplace(it->str(), static_cast<int>(numbers.size()) + 1);
        out += "@" + std::to_string(inserted.first->second);
        at = trace.cbegin() + it->position() + it->length();
    }
    out.append(at, trace.cend());
    return out;
}

TEST(DerivationTrace, OffItMakesNoFile)
{
    IN_FRESH_PROCESS([] {
        const std::filesystem::path scratch = enter_scratch_directory();
        const FE_TAG tag = FEbegintag();
        parse_form("quiet", "a + 1");
        EXPECT_FALSE(std::filesystem::exists(scratch / "zrprtfrs.log"));
        FEendtag();
        ZRUGtagFree(tag);
        std::filesystem::remove_all(scratch);
    });
}

TEST(DerivationTrace, TheFormulaOfASimpleFieldIsTracedStepByStep)
{
    IN_FRESH_PROCESS([] {
        const std::filesystem::path scratch = enter_scratch_directory();
        const FE_TAG tag = FEbegintag();
        int on = 1;
        ZRFVddfDeriveDbgFlg(&on);
        parse_form("orders", "a + 1");
        std::fflush(nullptr);
        const std::string trace = with_addresses_numbered(contents(scratch / "zrprtfrs.log"));
        const std::string golden = contents(FORMS_GOLDEN_DIR "/trace_a_plus_1.txt");
        EXPECT_EQ(trace, golden);
        if (std::getenv("FORMS_WRITE_GOLDEN") != nullptr)
            std::ofstream(FORMS_GOLDEN_DIR "/trace_a_plus_1.txt") << trace;
        FEendtag();
        ZRUGtagFree(tag);
        std::filesystem::remove_all(scratch);
    });
}

TEST(DerivationTrace, TwoFormsOfOneProcessWriteOneFileInOrder)
{
    IN_FRESH_PROCESS([] {
        const std::filesystem::path scratch = enter_scratch_directory();
        const FE_TAG tag = FEbegintag();
        int on = 1;
        ZRFVddfDeriveDbgFlg(&on);
        parse_form("first", "a * 2");
        parse_form("second", "b");
        std::fflush(nullptr);
        const std::string trace = contents(scratch / "zrprtfrs.log");
        const std::size_t first = trace.find("field `d' in form `first'.");
        const std::size_t second = trace.find("field `d' in form `second'.");
        EXPECT_NE(first, std::string::npos) << trace;
        EXPECT_NE(second, std::string::npos) << trace;
        EXPECT_LT(first, second);
        EXPECT_NE(trace.find("Derivation string is:\n `b'\n"), std::string::npos);
        FEendtag();
        ZRUGtagFree(tag);
        std::filesystem::remove_all(scratch);
    });
}

TEST(DerivationTrace, AFileThatCannotBeOpenedSwitchesTheTraceOff)
{
    IN_FRESH_PROCESS([] {
        const std::filesystem::path scratch = enter_scratch_directory();
        std::filesystem::create_directory(scratch / "zrprtfrs.log");
        const FE_TAG tag = FEbegintag();
        int on = 1;
        ZRFVddfDeriveDbgFlg(&on);
        parse_form("refused", "a + 1");
        EXPECT_EQ(ZRFVddpDebugPrint, nullptr);
        FEendtag();
        ZRUGtagFree(tag);
        std::filesystem::remove_all(scratch);
    });
}

}  // namespace
