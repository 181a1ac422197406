// The examine frame's header as each kind of relation fills it, the
// default texts with their quotes undone, and the titles of the frames.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include <portlayer/er.h>

#include "fe_tables.h"
#include "fe_tools.h"

namespace {

// The header by field name: "value" when shown, "(value)" when hidden.
std::map<std::string, std::string> header(UI_REL_HELP &rel, UI_REL_HELP *synonym = nullptr)
{
    TU_HEADER entries[TU_HEADER_FIELDS];
    int32_t count = 0;
    char width[] = "14";
    // The 2 and the width of 14 are arguments, not members of the relation; the tests find them
    // again as the fields "number" and "width".
    tutabdet(&rel, synonym, 2, width, entries, &count);
    EXPECT_EQ(count, TU_HEADER_FIELDS);
    // One string carries both the text and its visibility, so a single comparison checks both:
    // five rows read "5" when shown and "(5)" when hidden.
    std::map<std::string, std::string> shown;
    for (int32_t i = 0; i < count; ++i)
        shown[entries[i].hd_field] =
            entries[i].hd_show != 0 ? entries[i].hd_value : "(" + std::string(entries[i].hd_value) + ")";
    return shown;
}

UI_REL_HELP relation(const char *name, const char *type)
{
    // Value initialisation leaves each member not set below at zero or empty. The values set are
    // the baseline, and a test overwrites only what it is about.
    UI_REL_HELP rel{};
    std::strcpy(rel.table_name, name);
    std::strcpy(rel.table_owner, "fred");
    std::strcpy(rel.table_type, type);
    std::strcpy(rel.system_use, "U");
    std::strcpy(rel.storage_structure, "BTREE");
    std::strcpy(rel.is_compressed, "N");
    std::strcpy(rel.unique_rule, "D");
    std::strcpy(rel.is_journalled, "Y");
    rel.num_rows = 5;
    rel.number_pages = 3;
    rel.overflow_pages = 1;
    return rel;
}

// Expected texts are fetched by message number, so the tests hold whatever the wording of the
// messages is.
std::string text(int32_t number) { return ERget(number); }

TEST(TableHeader, ATableShowsItsStoragePagesRowsAndJournaling)
{
    UI_REL_HELP rel = relation("orders", "T");
    std::map<std::string, std::string> shown = header(rel);
    EXPECT_EQ(shown["name"], "orders");
    EXPECT_EQ(shown["owner"], "fred");
    EXPECT_EQ(shown["width"], "14");
    EXPECT_EQ(shown["number"], "2");
    // The stored "BTREE" is shown in lower case, with nothing added while the table is neither
    // compressed nor unique.
    EXPECT_EQ(shown["storage"], "btree");
    EXPECT_EQ(shown["stostru_bastab"], text(0x10580004));
    // Pages and overflow pages share one field: 3 and 1 give "3/1".
    EXPECT_EQ(shown["pages"], "3/1");
    EXPECT_EQ(shown["ovpag_basown"], text(0x10580005));
    EXPECT_EQ(shown["rows"], "5");
    EXPECT_EQ(shown["journaled"], text(0x10580022));

    // Compression puts a c before the structure and uniqueness adds a word after it, so BTREE
    // becomes "cbtree" and the unique text.
    std::strcpy(rel.is_compressed, "Y");
    std::strcpy(rel.unique_rule, "U");
    // A count of -1 stands for an unknown number. The pages field is hidden although number_pages
    // still holds 3, and its caption is hidden with it.
    rel.num_rows = -1;
    rel.overflow_pages = -1;
    std::strcpy(rel.is_journalled, "?");
    shown = header(rel);
    EXPECT_EQ(shown["storage"], "cbtree " + text(0x10580020));
    EXPECT_EQ(shown["rows"], "(" + text(0x1058001F) + ")");
    EXPECT_EQ(shown["pages"], "(" + text(0x10580025) + ")");
    EXPECT_EQ(shown["ovpag_basown"], "(" + text(0x10580005) + ")");
    EXPECT_EQ(shown["journaled"], "(" + text(0x10580025) + ")");

    // Without a storage structure the field and its caption are both hidden, although the
    // compression and unique marks are still set.
    rel.storage_structure[0] = '\0';
    shown = header(rel);
    EXPECT_EQ(shown["storage"], "(" + text(0x1058001F) + ")");
    EXPECT_EQ(shown["stostru_bastab"], "(" + text(0x10580004) + ")");
}

TEST(TableHeader, AViewHidesStorageRowsPagesJournalingAndBothCaptions)
{
    UI_REL_HELP rel = relation("v1", "V");
    const std::map<std::string, std::string> shown = header(rel);
    EXPECT_EQ(shown.at("rtype"), text(0x1058001C));
    // Only the leading parenthesis is checked here: for a view it matters that the field is
    // hidden, not which text it holds.
    for (const char *hidden : {"storage", "rows", "pages", "journaled", "stostru_bastab", "ovpag_basown"})
        EXPECT_EQ(shown.at(hidden).front(), '(') << hidden << " " << shown.at(hidden);
    for (const char *visible : {"name", "owner", "rtype", "width", "number"})
        EXPECT_NE(shown.at(visible).front(), '(') << visible;
}

TEST(TableHeader, ASynonymNamesItsBaseTableAndOwner)
{
    UI_REL_HELP synonym = relation("s", "S");
    UI_REL_HELP base = relation("t", "T");
    // The base table gets another owner than the synonym's "fred", so the check on "pages" can
    // tell whose owner was taken.
    std::strcpy(base.table_owner, "o");
    const std::map<std::string, std::string> shown = header(synonym, &base);
    EXPECT_EQ(shown.at("rtype"), text(0x1058006E));
    // The fields are reused for a synonym: the storage pair carries the base table's name, the
    // pages pair its owner, each under a caption of its own.
    EXPECT_EQ(shown.at("stostru_bastab"), text(0x1058000A));
    EXPECT_EQ(shown.at("storage"), "t");
    EXPECT_EQ(shown.at("ovpag_basown"), text(0x10580016));
    EXPECT_EQ(shown.at("pages"), "o");
    EXPECT_EQ(shown.at("rows").front(), '(');
    EXPECT_EQ(shown.at("journaled").front(), '(');
}

TEST(TableHeader, TheKindOfACatalogOrAnUnknownKind)
{
    UI_REL_HELP rel = relation("zrtables", "T");
    std::strcpy(rel.system_use, "S");
    EXPECT_EQ(header(rel).at("rtype"), text(0x1058001B));
    // relation() sets system_use back to "U", so the catalog mark above does not carry over to the
    // next kinds.
    rel = relation("i", "I");
    EXPECT_EQ(header(rel).at("rtype"), text(0x1058001D));
    rel = relation("x", "Q");
    EXPECT_EQ(header(rel).at("rtype"), text(0x1058001E));
}

TEST(DefaultTexts, QuotesAreDroppedAndADoubledQuoteKeptOnce)
{
    // The results fit a reading from left to right in which a pair of quotes gives one and a
    // single quote is dropped. In 'a''' the first quote goes, a stays, the next two give one and
    // the last goes; '' alone is such a pair.
    const struct {
        const char *stored;
        const char *shown;
    } cases[] = {
        {"'O''Brien'", "O'Brien"}, {"plain", "plain"}, {"''", "'"}, {"ends'", "ends"}, {"", ""}, {"'a'''", "a'"},
    };
    for (const auto &c : cases) {
        char from[32];
        char to[32];
        std::strcpy(from, c.stored);
        char *end = TUstripquotes(from, to);
        EXPECT_STREQ(to, c.shown) << c.stored;
        // The returned pointer is the end of the result, at its terminating null, so a caller can
        // go on writing there.
        EXPECT_EQ(end, to + std::strlen(c.shown)) << c.stored;
    }
}

TEST(FrameTitles, TheNameAndTheSuffixOrTheUtilitysOwnName)
{
    char out[128];
    char name[] = "Orders";
    char suffix[] = "- Tables";
    char empty[] = "";
    EXPECT_STREQ(ZRTUstlSetTitle(name, suffix, out), "Orders - Tables");
    // A null name and an empty name both give way to the utility's own name. With an empty suffix
    // too, no blank is left at the end.
    EXPECT_EQ(ZRTUstlSetTitle(nullptr, suffix, out), out);
    EXPECT_EQ(std::string(out), text(0x1058002F) + " - Tables");
    EXPECT_EQ(std::string(ZRTUstlSetTitle(empty, empty, out)), text(0x1058002F));
}

}  // namespace
