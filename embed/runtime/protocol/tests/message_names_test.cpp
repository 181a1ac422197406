// The names of message types and session parameters that the protocol
// trace and the service messages print.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gca_protocol.h"

namespace {

TEST(MessageNames, NamedTypesAndTheHexFormOfOthers)
{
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
    for (int32_t type = GCA_MD_ASSOC; type <= GCA1_FETCH; ++type) {
        const std::string name = ZRcc2_util_type_name(type);
        EXPECT_EQ(name.find("GCA_MSG_"), std::string::npos) << type;
        EXPECT_EQ(name.rfind("GCA", 0), 0u) << type;
    }
}

TEST(MessageNames, SessionParameters)
{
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
    for (int32_t unnamed : {GCA_STRING_TRUNC, 0, 2, 269, 1025})
        EXPECT_EQ(ZRgca_parm_name(unnamed), nullptr) << unnamed;
}

TEST(MessageLayouts, FixedSizes)
{
    EXPECT_EQ(sizeof(GCA_ID), static_cast<std::size_t>(GCA_ID_SIZE));
    EXPECT_EQ(GCA_RE_DATA_SIZE, 56);
    EXPECT_EQ(GCA_RP_DATA_SIZE, GCA_ID_SIZE + 4);
}

}  // namespace
