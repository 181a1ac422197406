// The SQL communications area of translated programs: the run time's
// exported instance `sqlca`, the start of an SQL statement, its SQLCODE and
// warnings, the errors and server messages the area shows, and its fill at
// the statement's end; and the SQLSTATE the run time keeps for every
// statement, with or without an area, and copies into the program's
// SQLSTATE variable.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "eqdefc.h"
#include "eqsqlca.h"
#include "embed_host_values.h"
#include "embed_protocol.h"
#include "runtime_calls.h"

extern "C" {
ZRSQLCA sqlca = {{'S', 'Q', 'L', 'C', 'A', ' ', ' ', ' '}, 136, 0, 0, {}, {}, {}, {}, {}};
}

namespace {

using Warnings = decltype(ZRSQLCA::sqlwarn);

// Warning codes 1 to 7: the flag each sets and its SQLSTATE.
struct Warning {
    char Warnings::*flag;
    std::string_view sqlstate;
};

constexpr std::array<Warning, 7> kWarnings{{
    {&Warnings::sqlwarn1, "01004"},
    {&Warnings::sqlwarn2, "01003"},
    {&Warnings::sqlwarn3, "21000"},
    {&Warnings::sqlwarn4, "01501"},
    {&Warnings::sqlwarn5, "50005"},
    {&Warnings::sqlwarn6, "40000"},
    {&Warnings::sqlwarn7, "50000"},
}};

// Response status bits that give a warning, in the order they are given.
struct StatusWarning {
    int32_t status_bit;
    int32_t warning;
};

constexpr std::array<StatusWarning, 3> kStatusWarnings{
    {{GCA_RS_SQLWARN2, 2}, {GCA_RS_SQLWARN4, 4}, {GCA_RS_SQLWARN5, 5}}};

// The status bits of kStatusWarnings together.
constexpr int32_t kStatusWarningBits = [] {
    int32_t bits = 0;
    for (const StatusWarning &warning : kStatusWarnings)
        bits |= warning.status_bit;
    return bits;
}();

constexpr int32_t kTransactionWarning = 6;
constexpr int32_t kMessageCode = 700;           // a server message
constexpr int32_t kEventCode = 710;             // database events are queued
constexpr int32_t kNoRowCode = 100;

constexpr std::string_view kSuccess = "00000";
constexpr std::string_view kNoRow = "02000";

constexpr int32_t kSqlstateItem = 1;
constexpr int32_t kStateSet = 0x1;               // SQLSTATE flags: a value was set,
constexpr int32_t kStateKept = 0x2;              //   a non-success value is kept

ZRSQLCA *sql_area(const ZR_LBQ_SESSION &block)
{
    return embed::sql_mode(block) ? block.lq_sqlca : nullptr;
}

void set_sqlstate(std::string_view state)
{
    ZRLQdaSIsetItem(kSqlstateItem, state.data());
}

// Set while the program's SQLSTATE variable is being written, so that the
// report of a failed write does not try the write again.
bool writing_variable = false;

// Copies the kept SQLSTATE into the program's variable as a char(5) value;
// a failure reports 40204 with E_LQ00A4.
void write_variable(ZR_LBQ_GLOBAL &global)
{
    if (writing_variable)
        return;
    if (ZRlbqcb->lq_adf == nullptr && ZRLQasAdfcbSetup() != 0)
        return;
    DB_DATA_VALUE state{global.lg_sqlstate, DB_SQLSTATE_LENGTH, DB_CHA_TYPE, 0};
    ZR_HOST_VALUE variable{global.lg_sqlstate_type, 0, global.lg_sqlstate_var, nullptr};
    writing_variable = true;
    if (adh_dbcvtev(ZRlbqcb->lq_adf, &state, &variable) != E_DB_OK)
        ZRlocerr(ZR_GE_CONVERSION, E_LQ00A4_HOST_CONVERSION, 0, 0);
    writing_variable = false;
}

// Keeps `value` as the statement's SQLSTATE and copies it into the
// program's variable.
void keep_sqlstate(ZR_LBQ_GLOBAL &global, const char *value)
{
    global.lg_sqlstate_flags |= kStateSet;
    std::memcpy(global.lg_sqlstate, value, DB_SQLSTATE_LENGTH);
    if (global.lg_sqlstate_type != 0)
        write_variable(global);
}

// Success, which ends the first non-success state of a statement.
void set_success()
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    global.lg_sqlstate_flags &= ~kStateKept;
    keep_sqlstate(global, kSuccess.data());
}

}  // namespace

extern "C" {

int ZRsqInit(void *area)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    auto *sqlca_area = static_cast<ZRSQLCA *>(area);
    if (sqlca_area != nullptr) {
        if (sqlca_area->sqlcode < 0)
            std::memset(sqlca_area->sqlerrmc, ' ', sizeof sqlca_area->sqlerrmc);
        sqlca_area->sqlerrml = 0;
        std::fill(std::begin(sqlca_area->sqlerrd), std::end(sqlca_area->sqlerrd), 0);
        std::memset(&sqlca_area->sqlwarn, ' ', sizeof sqlca_area->sqlwarn);
        if ((block->lq_flags & ZR_SF_TRANSACTION) != 0)
            sqlca_area->sqlwarn.sqlwarn6 = 'T';
    }
    block->lq_sqlca = sqlca_area;
    block->lq_dml = ZR_DML_SQL;
    // The state of an earlier statement must not stand as this one's.
    set_success();
    ZRsqSetSqlCode(0);
    if (ZRglbcb->lg_session_hook != nullptr)
        ZRglbcb->lg_session_hook(ZR_HOOK_CHECK, ZR_HOOK_CHECK_INIT, 0, 0, nullptr, 0);
    return 0;
}

int ZRsqlcdInit(void *area, void *sqlcode)
{
    if (sqlcode != nullptr)
        ZRlbqcb->lq_sqlcode = static_cast<int32_t *>(sqlcode);
    return ZRsqInit(area);
}

int ZRsqGdInit(short host_type, void *address)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    // A variable without an address cannot be written: it counts as none.
    global.lg_sqlstate_type = address != nullptr ? host_type : 0;
    global.lg_sqlstate_var = address;
    set_success();
    return 0;
}

void ZRsqSetSqlCode(int32_t code)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    ZRSQLCA *area = sql_area(*block);
    if (area == nullptr)
        return;
    area->sqlcode = code;
    if (block->lq_sqlcode != nullptr)
        *block->lq_sqlcode = code;
}

void ZRsqWarn(int32_t code)
{
    ZRSQLCA *area = sql_area(*ZRlbqcb);
    if (area != nullptr)
        area->sqlwarn.sqlwarn0 = 'W';
    if (code < 1 || code > static_cast<int32_t>(kWarnings.size()))
        return;
    const Warning &warning = kWarnings[static_cast<std::size_t>(code - 1)];
    if (area != nullptr)
        area->sqlwarn.*warning.flag = 'W';
    set_sqlstate(warning.sqlstate);
}

int32_t ZRsqSaveErr(int32_t is_error, int32_t number, int32_t other_number, const char *text)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    ZRSQLCA *area = sql_area(*block);
    if (area == nullptr)
        return 1;
    // The first error of a statement stays, unless a loop, a procedure or
    // an error handler goes on after it.
    if (is_error != 0 && area->sqlcode < 0 &&
        (block->lq_flags & (ZR_SF_LOOP | ZR_SF_PROCEDURE)) == 0 &&
        ZRglbcb->lg_error_handler == nullptr)
        return 0;
    ZRsqSetSqlCode(is_error != 0 ? (number < 0 ? number : -number) : kMessageCode);
    area->sqlerrd[0] = other_number;
    if (text == nullptr)
        return 1;
    const std::size_t length = strnlen(text, sizeof area->sqlerrmc);
    std::memset(area->sqlerrmc, ' ', sizeof area->sqlerrmc);
    std::replace_copy(text, text + length, area->sqlerrmc, '\n', ' ');
    area->sqlerrml = static_cast<short>(length);
    return 1;
}

void ZRLQdaSIsetItem(int32_t item, const char *value)
{
    if (item != kSqlstateItem) {
        std::array<char, 16> number;
        std::snprintf(number.data(), number.size(), "0x%X", static_cast<unsigned>(item));
        ZRlocerr(ZR_GE_STATE, E_LQ0045_UNKNOWN_ITEM, 0, 1, number.data());
        return;
    }
    if (value == nullptr)
        return;
    if (std::string_view(value, DB_SQLSTATE_LENGTH) == kSuccess) {
        set_success();
        return;
    }
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    if ((global.lg_sqlstate_flags & kStateKept) != 0)
        return;   // the first non-success state of the statement stays
    global.lg_sqlstate_flags |= kStateKept;
    keep_sqlstate(global, value);
}

void ZRsqEvSetCode(void)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    ZRSQLCA *area = sql_area(*block);
    if (area == nullptr || area->sqlcode != 0 || block->lq_events == nullptr)
        return;
    // Once the first event was taken, only a further one counts.
    if ((block->lq_event_flags & ZR_EV_TAKEN) == 0 || block->lq_events->ev_next != nullptr)
        ZRsqSetSqlCode(kEventCode);
}

void ZRsqEnd(void)
{
    ZR_LBQ_SESSION *block = ZRlbqcb;
    ZRSQLCA *area = sql_area(*block);
    if ((block->lq_loop_state & 1) == 0) {
        if (area != nullptr && block->lq_rowcount >= 0)
            area->sqlerrd[2] = block->lq_rowcount;
        if (block->lq_rowcount == 0 || (block->lq_rstatus & GCA_RS_END_QUERY) != 0) {
            set_sqlstate(kNoRow);
            if (area != nullptr && area->sqlcode >= 0)
                ZRsqSetSqlCode(kNoRowCode);
        }
    }
    if ((block->lq_rstatus & kStatusWarningBits) != 0)
        for (const StatusWarning &warning : kStatusWarnings)
            if ((block->lq_rstatus & warning.status_bit) != 0)
                ZRsqWarn(warning.warning);
    if (area == nullptr)
        return;
    if (area->sqlwarn.sqlwarn6 == 'T') {
        if ((block->lq_rstatus & GCA_RS_NO_TRANSACTION) != 0 && area->sqlcode < 0)
            ZRsqWarn(kTransactionWarning);
        else
            area->sqlwarn.sqlwarn6 = ' ';
    }
    if (block->lq_cgc != nullptr) {
        const GCA_RE_DATA &response = block->lq_cgc->cg_response;
        area->sqlerrd[1] = response.gca_errd1;
        area->sqlerrd[3] = response.gca_cost;
        area->sqlerrd[4] = response.gca_errd4;
        area->sqlerrd[5] = response.gca_errd5;
    }
    if (block->lq_events != nullptr)
        ZRsqEvSetCode();
}

}  // extern "C"
