// The names of the protocol's message types and session parameters, as the
// protocol trace and the run time's messages print them: two tables of
// number and name, looked up by number.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "gca_protocol.h"

namespace {

// Turns protocol numbers into printable names through two exported lookups that share one search
// helper and differ in how they treat a number they don't know. The message-type lookup gives back
// text for any number, building it from the number when the table has none, while the
// session-parameter lookup answers null and leaves that case to its caller. The tables are
// constant and need no setup before the first call. The one thing that changes at run time is the
// buffer for built names, which the next unknown type overwrites.
struct Named {
    int32_t number;
    const char *name;
};

// Stops the build if the struct's size in memory, padding included, differs from the size
// constant.
static_assert(sizeof(GCA_ID) == GCA_ID_SIZE);

// Order is free, because the search is linear. GCA_RESTART and GCA_XA_RESTART stand in both
// tables, so a number has to be looked up by its kind. A type left out here still prints, but as a
// hexadecimal number.
constexpr Named kMessageTypes[] = {
    {GCA_MD_ASSOC, "GCA_MD_ASSOC"},       {GCA_ACCEPT, "GCA_ACCEPT"},
    {GCA_REJECT, "GCA_REJECT"},           {GCA_RELEASE, "GCA_RELEASE"},
    {GCA_Q_BTRAN, "GCA_Q_BTRAN"},         {GCA_S_BTRAN, "GCA_S_BTRAN"},
    {GCA_ABORT, "GCA_ABORT"},             {GCA_SECURE, "GCA_SECURE"},
    {GCA_DONE, "GCA_DONE"},               {GCA_REFUSE, "GCA_REFUSE"},
    {GCA_COMMIT, "GCA_COMMIT"},           {GCA_QUERY, "GCA_QUERY"},
    {GCA_DEFINE, "GCA_DEFINE"},           {GCA_INVOKE, "GCA_INVOKE"},
    {GCA_FETCH, "GCA_FETCH"},             {GCA_DELETE, "GCA_DELETE"},
    {GCA_CLOSE, "GCA_CLOSE"},             {GCA_ATTENTION, "GCA_ATTENTION"},
    {GCA_QC_ID, "GCA_QC_ID"},             {GCA_TDESCR, "GCA_TDESCR"},
    {GCA_TUPLES, "GCA_TUPLES"},           {GCA_C_INTO, "GCA_C_INTO"},
    {GCA_C_FROM, "GCA_C_FROM"},           {GCA_CDATA, "GCA_CDATA"},
    {GCA_ACK, "GCA_ACK"},                 {GCA_RESPONSE, "GCA_RESPONSE"},
    {GCA_ERROR, "GCA_ERROR"},             {GCA_TRACE, "GCA_TRACE"},
    {GCA_Q_ETRAN, "GCA_Q_ETRAN"},         {GCA_S_ETRAN, "GCA_S_ETRAN"},
    {GCA_IACK, "GCA_IACK"},               {GCA_NP_INTERRUPT, "GCA_NP_INTERRUPT"},
    {GCA_ROLLBACK, "GCA_ROLLBACK"},       {GCA_Q_STATUS, "GCA_Q_STATUS"},
    {GCA_CREPROC, "GCA_CREPROC"},         {GCA_DRPPROC, "GCA_DRPPROC"},
    {GCA_INVPROC, "GCA_INVPROC"},         {GCA_RETPROC, "GCA_RETPROC"},
    {GCA_EVENT, "GCA_EVENT"},             {GCA1_C_INTO, "GCA1_C_INTO"},
    {GCA1_C_FROM, "GCA1_C_FROM"},         {GCA1_DELETE, "GCA1_DELETE"},
    {GCA_XA_SECURE, "GCA_XA_SECURE"},     {GCA1_INVPROC, "GCA1_INVPROC"},
    {GCA_PROMPT, "GCA_PROMPT"},           {GCA_PRREPLY, "GCA_PRREPLY"},
    {GCA1_FETCH, "GCA1_FETCH"},           {GCA_RESTART, "GCA_RESTART"},
    {GCA_XA_RESTART, "GCA_XA_RESTART"},
};

constexpr Named kSessionParameters[] = {
    {GCA_EXCLUSIVE, "GCA_EXCLUSIVE"},         {GCA_VERSION, "GCA_VERSION"},
    {GCA_APPLICATION, "GCA_APPLICATION"},     {GCA_QLANGUAGE, "GCA_QLANGUAGE"},
    {GCA_CWIDTH, "GCA_CWIDTH"},               {GCA_TWIDTH, "GCA_TWIDTH"},
    {GCA_I1WIDTH, "GCA_I1WIDTH"},             {GCA_I2WIDTH, "GCA_I2WIDTH"},
    {GCA_I4WIDTH, "GCA_I4WIDTH"},             {GCA_F4WIDTH, "GCA_F4WIDTH"},
    {GCA_F4PRECISION, "GCA_F4PRECISION"},     {GCA_F8WIDTH, "GCA_F8WIDTH"},
    {GCA_F8PRECISION, "GCA_F8PRECISION"},     {GCA_NLANGUAGE, "GCA_NLANGUAGE"},
    {GCA_MPREC, "GCA_MPREC"},                 {GCA_MLORT, "GCA_MLORT"},
    {GCA_DATE_FORMAT, "GCA_DATE_FORMAT"},     {GCA_TIMEZONE, "GCA_TIMEZONE"},
    {GCA_TIMEZONE_NAME, "GCA_TIMEZONE_NAME"}, {GCA_YEAR_CUTOFF, "GCA_YEAR_CUTOFF"},
    {GCA_SL_TYPE, "GCA_SL_TYPE"},             {GCA_DBNAME, "GCA_DBNAME"},
    {GCA_IDX_STRUCT, "GCA_IDX_STRUCT"},       {GCA_RES_STRUCT, "GCA_RES_STRUCT"},
    {GCA_EUSER, "GCA_EUSER"},                 {GCA_MATHEX, "GCA_MATHEX"},
    {GCA_F4STYLE, "GCA_F4STYLE"},             {GCA_F8STYLE, "GCA_F8STYLE"},
    {GCA_MSIGN, "GCA_MSIGN"},                 {GCA_DECIMAL, "GCA_DECIMAL"},
    {GCA_APLID, "GCA_APLID"},                 {GCA_GRPID, "GCA_GRPID"},
    {GCA_DECFLOAT, "GCA_DECFLOAT"},           {GCA_RUPASS, "GCA_RUPASS"},
    {GCA_MISC_PARM, "GCA_MISC_PARM"},         {GCA_XUPSYS, "GCA_XUPSYS"},
    {GCA_SUPSYS, "GCA_SUPSYS"},               {GCA_WAIT_LOCK, "GCA_WAIT_LOCK"},
    {GCA_CAN_PROMPT, "GCA_CAN_PROMPT"},       {GCA_GW_PARM, "GCA_GW_PARM"},
    {GCA_RESTART, "GCA_RESTART"},             {GCA_XA_RESTART, "GCA_XA_RESTART"},
};

// Takes the table by reference so that N comes from the array itself, and added rows are searched
// with no count to update. Null means no row matched.
template <std::size_t N>
const char *find(const Named (&table)[N], int32_t number)
{
    const auto entry = std::find_if(std::begin(table), std::end(table),
                                    [number](const Named &n) { return n.number == number; });
    return entry != std::end(table) ? entry->name : nullptr;
}

}  // namespace

extern "C" const char *ZRcc2_util_type_name(int32_t type)
{
    if (const char *name = find(kMessageTypes, type))
        return name;
    // One buffer serves every call, so a built name holds only until the next unlisted type; a
    // name from the table is a literal and stays valid.
    static std::array<char, 32> unnamed;
    // The cast makes a negative type print as its 32-bit pattern: -1 gives GCA_MSG_0XFFFFFFFF, 18
    // characters plus the terminator, within the 32 bytes. Small numbers are padded to four
    // digits, so 42, if unlisted, gives GCA_MSG_0X002A.
    std::snprintf(unnamed.data(), unnamed.size(), "GCA_MSG_0X%04X", static_cast<unsigned>(type));
    return unnamed.data();
}

// Unlike the type lookup, returns null for an unlisted code, so test the result before printing
// it.
extern "C" const char *ZRgca_parm_name(int32_t code)
{
    return find(kSessionParameters, code);
}
