// The session string: written whole from the record, read back field for
// field into a child's record, the older and unusable forms, and the
// capability word.
#include <cstring>

#include "catalog/tests/fake_session.h"

namespace {

using SessionString = FakeSession;

// Checks the line of words by which a session's record passes to a child: ZRUIsetData writes it to
// the savestate item, and ZRUIssdStoreSessionData with 1 as its third argument builds a record
// from it. Words are parted by blanks, and the seventh is a version that settles how many must
// follow. A string that does not fit is refused, while the older form of six words is accepted and
// completed from the catalog.
constexpr const char *kWritten = "dba fred $tamris 0 1 yynyyynyy2121000 4 00605 00605 00902 00902 1000 0";

// A record with the facts the string above carries, written.
void fill_record()
{
    fake_embedrt::open_session();
    // A partial record asks no catalog, so it gives a record to fill in without any results
    // queued.
    ASSERT_EQ(ZRUIpsdPartialSessionData("db"), 0);
    UI_DBDATA &record = *ZRUIdbdata();
    std::strcpy(record.ui_dba, "dba");
    std::strcpy(record.ui_user, "fred");
    std::strcpy(record.ui_system_owner, "$tamris");
    record.ui_autocommit = 1;
    // Seven of the nine capabilities are set; distributed and UDT are left out and give the two n
    // in "yynyyynyy".
    record.ui_capabilities = UI_CAP_KNOWN | UI_CAP_RULES | UI_CAP_LOGKEYS | UI_CAP_GROUPS | UI_CAP_ROLES |
                             UI_CAP_ESCAPE | UI_CAP_TAMRIS | UI_CAP_PHYSICAL;
    // With the name case below, these make up the rest of the capability word: 2, 1, 2 and 1000
    // are written as "2121000".
    record.ui_sql_language = 2;
    record.ui_dral_available = 1;
    record.ui_unique_key_rule = 2;
    record.ui_name_case = 1000;
    record.ui_delimited_case = 1000;
    record.ui_max_column_width = 0;
    std::strcpy(record.ui_catalog_level, "00605");
    std::strcpy(record.ui_common_level, "00605");
    std::strcpy(record.ui_tamris_level, "00902");
    std::strcpy(record.ui_dral_level, "00902");
}

// Takes a new session's record over from `text` in its savestate item.
int32_t read_into_new_session(const std::string &text, int32_t *flag)
{
    // The old session goes first and takes its record with it, so what is read afterwards can only
    // come from `text`.
    fake_embedrt::drop_session();
    fake_embedrt::open_session();
    fake_embedrt::script().saved_state = text;
    // Emptied so that statements_sent() shows the takeover alone.
    fake_embedrt::calls().clear();
    return ZRUIssdStoreSessionData(nullptr, 0, 1, flag);
}

TEST_F(SessionString, TheStringIsWrittenWholeAndReadBackFieldForField)
{
    fill_record();
    // The argument becomes the fourth word, which the reader hands back through its flag.
    ZRUIsetData(0);
    ASSERT_EQ(fake_embedrt::script().saved_state, kWritten);
    // A copy, since the record itself goes when the next call drops the session.
    const UI_DBDATA written = *ZRUIdbdata();

    int32_t flag = 9;
    ASSERT_EQ(read_into_new_session(kWritten, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(statements_sent().empty()) << "no catalog is read";
    const UI_DBDATA &read = *ZRUIdbdata();
    EXPECT_STREQ(read.ui_dba, "dba");
    EXPECT_STREQ(read.ui_dba_folded, "dba");
    EXPECT_STREQ(read.ui_user, "fred");
    EXPECT_STREQ(read.ui_user_folded, "fred");
    EXPECT_STREQ(read.ui_system_owner, "$tamris");
    // The DBA flag has no word of its own: it follows from comparing user and DBA, so "dba fred"
    // gives 0 and "dba dba" gives 1. The folded names and the query language are not carried
    // either and are worked out on reading.
    EXPECT_EQ(read.ui_is_dba, 0);
    EXPECT_EQ(read.ui_autocommit, 1);
    EXPECT_EQ(read.ui_capabilities, written.ui_capabilities);
    EXPECT_EQ(read.ui_sql_language, 2);
    EXPECT_EQ(read.ui_dral_available, 1);
    EXPECT_EQ(read.ui_unique_key_rule, 2);
    EXPECT_EQ(read.ui_name_case, 1000);
    EXPECT_EQ(read.ui_delimited_case, 1000);
    EXPECT_STREQ(read.ui_catalog_level, "00605");
    EXPECT_STREQ(read.ui_common_level, "00605");
    EXPECT_STREQ(read.ui_tamris_level, "00902");
    EXPECT_STREQ(read.ui_dral_level, "00902");
    EXPECT_EQ(read.ui_query_language, 2);
}

TEST_F(SessionString, UnusableStringsAreRefused)
{
    // Besides wrong word counts, the list holds versions of 100, -100 and "four", a level of six
    // characters, and a name case that is no number.
    for (const char *text : {
             "",
             "dba fred $tamris 0 1",                                                     // 5 words
             "dba fred $tamris 0 1 yynyyynyy2121000 4",                                  // 7 words
             "dba fred $tamris 0 1 yynyyynyy2121000 100 00605 00605 00902 00902 1000 0",
             "dba fred $tamris 0 1 yynyyynyy2121000 -100 00605 00605 00902 00902 1000 0",
             "dba fred $tamris 0 1 yynyyynyy2121000 four 00605 00605 00902 00902 1000 0",
             "dba fred $tamris 0 1 yynyyynyy2121000 4 00605 00605 00902 00902 1000",   // 12 words
             "dba fred $tamris 0 1 yynyyynyy2121000 2 00605 00605 00902",               // 10 words
             "dba fred $tamris 0 1 yynyy 2 00605 00605 00902 00902",                    // a short word
             "dba fred $tamris 0 1 yynyyynyy2121000 4 00605 006050 00902 00902 1000 0",
             "dba fred $tamris 0 1 yynyyynyy2121000 4 00605 00605 00902 00902 many 0",
         }) {
        // A new session for each text, so that nothing from the one before can answer for it.
        fake_embedrt::drop_session();
        fake_embedrt::open_session();
        fake_embedrt::script().saved_state = text;
        int32_t flag = 0;
        EXPECT_EQ(ZRUIsharedData(&flag), 1) << text;
    }
}

TEST_F(SessionString, SixWordsAreAnOlderStringWhoseCapabilitiesComeFromTheCatalog)
{
    fake_embedrt::open_session();
    fake_embedrt::script().saved_state = "dba Fred $tamris 1x 0 nnnnnnnnn3021000";
    // One result is enough: user, DBA and owner come from the string, so zrdbconstants is not
    // queried.
    fake_embedrt::script().results.push_back(product_capabilities());
    int32_t flag = 0;
    ASSERT_EQ(ZRUIssdStoreSessionData("db", 0, 1, &flag), 0);
    EXPECT_EQ(flag, 1) << "only the first character of word 4 counts";
    EXPECT_EQ(statements_sent(), (Calls{"ZRwritio(select cap_value, cap_capability from zrdbcapabilities)"}));
    const UI_DBDATA &record = *ZRUIdbdata();
    EXPECT_STREQ(record.ui_user, "Fred");
    EXPECT_STREQ(record.ui_user_folded, "fred");
    // The string's own capability word has n in all nine places, so this 1 can only come from the
    // catalog rows.
    EXPECT_EQ(ZRUIdcn_tamris(), 1);
    EXPECT_EQ(ZRUIdml(), UI_DML_SQL);
}

TEST_F(SessionString, EachVersionReadsItsWords)
{
    int32_t flag = 0;
    // Version 2 ends after the four levels, at 11 words, so the delimited case and the column
    // width stay 0.
    ASSERT_EQ(read_into_new_session("dba dba $tamris 0 0 nnnnnnnnY3021000 2 00605 00604 00603 00602", &flag), 0);
    const UI_DBDATA &two = *ZRUIdbdata();
    EXPECT_EQ(two.ui_capabilities & UI_CAP_PHYSICAL, 0u) << "an upper-case Y clears the bit";
    EXPECT_EQ(two.ui_is_dba, 1);
    EXPECT_STREQ(two.ui_dral_level, "00602");
    EXPECT_EQ(two.ui_delimited_case, 0);
    EXPECT_EQ(two.ui_max_column_width, 0);
    EXPECT_EQ(two.ui_sql_language, 3);
    EXPECT_EQ(two.ui_query_language, 3);
    // Version 3 adds a twelfth word, the delimited case, here 2000; the column width is still 0.
    // The ninth letter of the capability word, now a small y, sets the physical bit.
    ASSERT_EQ(read_into_new_session("dba dba $tamris 0 0 nnnnnnnny3021000 3 00605 00604 00603 00602 2000", &flag),
              0);
    EXPECT_EQ(ZRUIdlmcase(), 2000);
    EXPECT_EQ(ZRUIdct_use_zrtables(), 1);
    EXPECT_EQ(ZRUIdbdata()->ui_max_column_width, 0);
    // Version 4 adds the column width as word 13, here 64, and a word beyond it is ignored.
    ASSERT_EQ(read_into_new_session("dba dba $tamris 0 0 nnnnnnnnn3022000 4 00605 00604 00603 00602 2000 64 extra",
                                    &flag),
              0);
    EXPECT_EQ(ZRUIdbdata()->ui_max_column_width, 64);
    EXPECT_EQ(ZRUIcase(), 2000);
}

TEST_F(SessionString, NamesTheStringCannotCarryLeaveItEmpty)
{
    fill_record();
    // A blank inside a name would make two words of it and shift all that follow, so the whole
    // string is given up.
    std::strcpy(ZRUIdbdata()->ui_user, "fred smith");
    ZRUIsetData(0);
    EXPECT_EQ(fake_embedrt::script().saved_state, "");
    std::strcpy(ZRUIdbdata()->ui_user, "");
    // Put there so that the empty string found afterwards shows the old text was overwritten. An
    // empty user would leave a word missing.
    fake_embedrt::script().saved_state = "junk";
    ZRUIsetData(1);
    EXPECT_EQ(fake_embedrt::script().saved_state, "");
}

TEST_F(SessionString, TheCapabilityWordOfAKnownRecordIsNotRead)
{
    fill_record();
    char word[UI_CAPABILITY_WORD_SIZE];
    zruiDcapSave(word);
    EXPECT_STREQ(word, "yynyyynyy2121000");
    // The record's capabilities are already known, so the 3000 in this word is ignored and the
    // name case stays 1000.
    zruiDcRestoreCap("nnnnnnnnn3033000");
    EXPECT_EQ(ZRUIcase(), 1000);
    // Clearing the bits takes UI_CAP_KNOWN away too, and from here a word is read again.
    ZRUIdbdata()->ui_capabilities = 0;
    // Six characters are too few for a capability word, so the record stays as it is, still
    // without UI_CAP_KNOWN.
    zruiDcRestoreCap("nnnnnn");
    EXPECT_EQ(ZRUIdbdata()->ui_capabilities, 0u);
    // Nine n leave the capabilities unset; then come SQL language 3, 0 for the dral flag, unique
    // key rule 3 and name case 3000. UI_CAP_KNOWN is the one bit set at the end.
    zruiDcRestoreCap("nnnnnnnnn3033000");
    EXPECT_EQ(ZRUIcase(), 3000);
    EXPECT_EQ(ZRUIdck_req(), 3);
    EXPECT_EQ(ZRUIdbdata()->ui_capabilities, static_cast<uint32_t>(UI_CAP_KNOWN));
}

}  // namespace
