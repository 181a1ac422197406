// The names of message types and session parameters that the protocol
// trace and the service messages print.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "gca_protocol.h"

namespace {

// Pins down two lookups by comparing their results with names written out here:
// ZRcc2_util_type_name for message types and ZRgca_parm_name for session parameters. They differ
// on a number without a name: the first still returns text, built from the number in hex, and the
// second returns a null pointer. A final test ties the size constants of the message layouts to
// each other. The tests share no state and need no connection, so their order does not matter.
TEST(MessageNames, NamedTypesAndTheHexFormOfOthers)
{
    // The last four rows have no name of their own: 0 and 1 lie below the first named type, 49 is
    // one past GCA1_FETCH, and 0x7abc shows that the hex digits come out in upper case.
    const struct {
        int32_t type;
        const char *name;
    } cases[] = {
        {GCA_MD_ASSOC, "GCA_MD_ASSOC"},   {GCA_QUERY, "GCA_QUERY"},
        {GCA_ATTENTION, "GCA_ATTENTION"}, {GCA_RESPONSE, "GCA_RESPONSE"},
        {GCA_EVENT, "GCA_EVENT"},         {GCA1_C_INTO, "GCA1_C_INTO"},
        {GCA_XA_SECURE, "GCA_XA_SECURE"}, {GCA1_INVPROC, "GCA1_INVPROC"},
        {GCA_PRREPLY, "GCA_PRREPLY"},     {GCA1_FETCH, "GCA1_FETCH"},
        {GCA_RESTART, "GCA_RESTART"},     {GCA_XA_RESTART, "GCA_XA_RESTART"},
        {0, "GCA_MSG_0X0000"},            {1, "GCA_MSG_0X0001"},
        {49, "GCA_MSG_0X0031"},           {0x7abc, "GCA_MSG_0X7ABC"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(ZRcc2_util_type_name(c.type), c.name) << c.type;
}

TEST(MessageNames, EveryTypeOfTheProtocolHasAName)
{
    // This relies on the types from GCA_MD_ASSOC (2) to GCA1_FETCH (48) having no gaps; a number
    // without a name in that range would give the hex form and fail.
    for (int32_t type = GCA_MD_ASSOC; type <= GCA1_FETCH; ++type) {
        const std::string name = ZRcc2_util_type_name(type);
        EXPECT_EQ(name.find("GCA_MSG_"), std::string::npos) << type;
        EXPECT_EQ(name.rfind("GCA", 0), 0u) << type;
    }
}

TEST(MessageNames, EveryNamedNumberAndOnlyThose)
{
    // The whole table of names; every other number in 0 to 0x700 has the
    // hex form.
    const std::vector<std::pair<int32_t, std::string>> named = {
        {2, "GCA_MD_ASSOC"},   {3, "GCA_ACCEPT"},     {4, "GCA_REJECT"},
        {5, "GCA_RELEASE"},    {6, "GCA_Q_BTRAN"},    {7, "GCA_S_BTRAN"},
        {8, "GCA_ABORT"},      {9, "GCA_SECURE"},     {10, "GCA_DONE"},
        {11, "GCA_REFUSE"},    {12, "GCA_COMMIT"},    {13, "GCA_QUERY"},
        {14, "GCA_DEFINE"},    {15, "GCA_INVOKE"},    {16, "GCA_FETCH"},
        {17, "GCA_DELETE"},    {18, "GCA_CLOSE"},     {19, "GCA_ATTENTION"},
        {20, "GCA_QC_ID"},     {21, "GCA_TDESCR"},    {22, "GCA_TUPLES"},
        {23, "GCA_C_INTO"},    {24, "GCA_C_FROM"},    {25, "GCA_CDATA"},
        {26, "GCA_ACK"},       {27, "GCA_RESPONSE"},  {28, "GCA_ERROR"},
        {29, "GCA_TRACE"},     {30, "GCA_Q_ETRAN"},   {31, "GCA_S_ETRAN"},
        {32, "GCA_IACK"},      {33, "GCA_NP_INTERRUPT"}, {34, "GCA_ROLLBACK"},
        {35, "GCA_Q_STATUS"},  {36, "GCA_CREPROC"},   {37, "GCA_DRPPROC"},
        {38, "GCA_INVPROC"},   {39, "GCA_RETPROC"},   {40, "GCA_EVENT"},
        {41, "GCA1_C_INTO"},   {42, "GCA1_C_FROM"},   {43, "GCA1_DELETE"},
        {44, "GCA_XA_SECURE"}, {45, "GCA1_INVPROC"},  {46, "GCA_PROMPT"},
        {47, "GCA_PRREPLY"},   {48, "GCA1_FETCH"},    {0x500, "GCA_RESTART"},
        {0x600, "GCA_XA_RESTART"},
    };
    for (int32_t type = 0; type <= 0x700; ++type) {
        const auto entry = std::find_if(named.begin(), named.end(),
                                        [type](const auto &n) { return n.first == type; });
        char hex[32];
        // The width of four pads with zeros, so 49 gives GCA_MSG_0X0031.
        std::snprintf(hex, sizeof hex, "GCA_MSG_0X%04X", static_cast<unsigned>(type));
        // The conditional yields a std::string, so the comparison is by content; with a character
        // pointer on both sides EXPECT_EQ would compare addresses.
        EXPECT_EQ(ZRcc2_util_type_name(type), entry != named.end() ? entry->second : hex) << type;
    }
    // Four digits are a minimum, not a limit: a larger number keeps all five of its digits.
    EXPECT_STREQ(ZRcc2_util_type_name(0xABCDE), "GCA_MSG_0XABCDE");
}

TEST(MessageNames, SessionParameters)
{
    // GCA_RESTART and GCA_XA_RESTART are known to both lookups, as message types and as parameter
    // codes.
    const struct {
        int32_t code;
        const char *name;
    } cases[] = {
        {GCA_EXCLUSIVE, "GCA_EXCLUSIVE"},     {GCA_VERSION, "GCA_VERSION"},
        {GCA_QLANGUAGE, "GCA_QLANGUAGE"},     {GCA_F4PRECISION, "GCA_F4PRECISION"},
        {GCA_TIMEZONE_NAME, "GCA_TIMEZONE_NAME"}, {GCA_SL_TYPE, "GCA_SL_TYPE"},
        {GCA_DBNAME, "GCA_DBNAME"},           {GCA_RUPASS, "GCA_RUPASS"},
        {GCA_MISC_PARM, "GCA_MISC_PARM"},     {GCA_CAN_PROMPT, "GCA_CAN_PROMPT"},
        {GCA_GW_PARM, "GCA_GW_PARM"},         {GCA_RESTART, "GCA_RESTART"},
        {GCA_XA_RESTART, "GCA_XA_RESTART"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(ZRgca_parm_name(c.code), c.name) << c.code;
    // GCA_STRING_TRUNC has a constant but no name, so a caller must be ready for null even on a
    // defined code.
    for (int32_t unnamed : {GCA_STRING_TRUNC, 0, 2, 269, 1025})
        EXPECT_EQ(ZRgca_parm_name(unnamed), nullptr) << unnamed;
}

TEST(MessageLayouts, FixedSizes)
{
    EXPECT_EQ(sizeof(GCA_ID), static_cast<std::size_t>(GCA_ID_SIZE));
    EXPECT_EQ(GCA_RE_DATA_SIZE, 56);
    // The 4 bytes after the id are the return status.
    EXPECT_EQ(GCA_RP_DATA_SIZE, GCA_ID_SIZE + 4);
}

}  // namespace
