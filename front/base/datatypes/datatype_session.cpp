// The front end's datatype session: FEadfcb starts the datatype facility
// once per process (server block, the one-entry request list for "_bintim",
// time zone) and builds the session block every front-end caller shares,
// with the date, money, decimal and null-string settings of the environment.
// Also the "_bintim" routine and the application's decimal-character setting.
#include <array>
#include <cstring>
#include <string_view>

#include <portlayer/cm.h>
#include <portlayer/ex.h>
#include <portlayer/me.h>
#include <portlayer/nm.h>
#include <portlayer/st.h>
#include <portlayer/tm.h>

#include "adf_errors.h"
#include "fe_errors.h"
#include "fe_session.h"

namespace {

enum class Build { not_begun, starting, built, failed };

Build build = Build::not_begun;
const char *failure = nullptr;   // the text raised again while the build stays failed

ADF_CB session{};
std::array<char, FE_MESSAGE_BUFFER_SIZE> message_buffer{};
char no_null_string[1] = "";

// Kept for the process: the facility refers to both.
ADF_GLOBS *server_block = nullptr;
ADF_DBMSINFO_LIST *requests = nullptr;

// Date formats by the name ZR_DATE_FORMAT gives in lower case.
struct DateFormat {
    std::string_view name;
    int32_t format;
};
constexpr std::array<DateFormat, 10> kDateFormats = {{
    {"multinational", DB_MLTI_DFMT},
    {"multinational4", DB_MLT4_DFMT},
    {"finland", DB_FIN_DFMT},
    {"sweden", DB_FIN_DFMT},
    {"iso", DB_ISO_DFMT},
    {"us", DB_US_DFMT},
    {"german", DB_GERM_DFMT},
    {"ymd", DB_YMD_DFMT},
    {"dmy", DB_DMY_DFMT},
    {"mdy", DB_MDY_DFMT},
}};

constexpr std::size_t kLongestMoneyFormat = 6;   // "l:" and a sign of 4

// The values a front end gives its session block before the facility
// validates it and puts its own defaults into the rest.
void set_front_end_values(ADF_CB &cb)
{
    cb = ADF_CB{};
    std::strcpy(cb.adf_mfmt_sign, "$");
    cb.adf_mfmt_locat = 0;
    cb.adf_mfmt_prec = 2;
    for (int32_t ADF_CB::*field :
         {&ADF_CB::adf_c_width, &ADF_CB::adf_t_width, &ADF_CB::adf_i1_width, &ADF_CB::adf_i2_width,
          &ADF_CB::adf_i4_width, &ADF_CB::adf_f4_width, &ADF_CB::adf_f8_width,
          &ADF_CB::adf_f4_prec, &ADF_CB::adf_f8_prec})
        cb.*field = -1;
    cb.adf_f4_style = 0;
    cb.adf_f8_style = 0;
    cb.adf_exmathopt = ADX_ERR_MATHEX;
    cb.adf_qlang = DB_DRAL;
    cb.adf_nullstr_len = 0;
    cb.adf_nullstr = no_null_string;
    cb.adf_maxstring = 4096;
    cb.adf_strtrunc_opt = 1;
}

// The request list: one entry, the current time under "_BINTIM".
void fill_requests(ADF_DBMSINFO_LIST &list)
{
    list.dbi_length = static_cast<int32_t>(sizeof list);
    list.dbi_type = ADF_DBMSINFO_LIST_TYPE;
    list.dbi_s_reserved = -1;
    list.dbi_l_reserved = -1;
    list.dbi_owner = -1;
    list.dbi_ascii_id = ADF_DBMSINFO_LIST_ID;
    list.dbi_num_entries = 1;
    ADF_DBMSINFO &entry = list.dbi_entries[0];
    entry.dbi_func = ZRUGnfNowFunc;
    std::strcpy(entry.dbi_reqname, "_BINTIM");
    entry.dbi_reqcode = 1;
    entry.dbi_num_inputs = 0;
    entry.dbi_lenspec_rule = 7;
    entry.dbi_length = 4;
    entry.dbi_prec = 0;
    entry.dbi_dtr = DB_INT_TYPE;
}

// Remembers that the build failed, then raises the failure.
void fail(const char *text)
{
    build = Build::failed;
    failure = text;
    EXsignal(EXFEBUG, 1, reinterpret_cast<intptr_t>(text));
}

// Steps up to the facility's acceptance of the block; false after a failure
// has been raised and returned.
bool start_facility()
{
    set_front_end_values(session);
    const int32_t size = adg_srv_size();
    if (size > 0)
        server_block = static_cast<ADF_GLOBS *>(
            ZRMEreqlng(0, static_cast<uint32_t>(size), 0, nullptr));
    if (server_block == nullptr) {
        fail("FEadfcb(alloc)");
        return false;
    }
    requests = static_cast<ADF_DBMSINFO_LIST *>(
        ZRMEreqmem(0, static_cast<uint32_t>(sizeof(ADF_DBMSINFO_LIST)), 1, nullptr));
    if (requests == nullptr)
        ZRUGbmaBadMemoryAllocation("FEadfcb");
    fill_requests(*requests);
    TMtz_init(&session.adf_tzcb);
    TMtz_year_cutoff(&session.adf_year_cutoff);

    if (DB_FAILURE_MACRO(adg_startup(server_block, size, requests))) {
        fail("FEadfcb(start)");
        return false;
    }
    session.adf_srv_cb = server_block;
    session.adf_errcb.ad_ebuflen = static_cast<int32_t>(message_buffer.size());
    session.adf_errcb.ad_errmsgp = message_buffer.data();
    if (DB_FAILURE_MACRO(adg_init(&session))) {
        fail("FEadfcb(init)");
        return false;
    }
    return true;
}

// A setting's text, or null when it is unset or empty. The text is the
// environment's own: it is never written.
const char *setting(const char *name)
{
    char *value = nullptr;
    NMgtAt(name, &value);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

void report_bad(int32_t msgid, const char *value) { ZRUGerr(msgid, UG_ERR_ERROR, 1, value); }

void apply_date_format(const char *value)
{
    // Folded in a copy: the environment goes to child processes as it is.
    std::array<char, 16> folded{};
    if (std::strlen(value) < folded.size()) {
        std::strcpy(folded.data(), value);
        CVlower(folded.data());
        for (const DateFormat &format : kDateFormats)
            if (format.name == folded.data()) {
                session.adf_dfmt = format.format;
                return;
            }
    }
    report_bad(E_UG0020_BAD_DATE_FORMAT, value);
}

void apply_money_format(const char *value)
{
    const std::size_t length = std::strlen(value);
    const auto first = static_cast<unsigned char>(value[0]);
    const char position = (CM_AttrTab[first] & CM_A_UPPER) != 0 ? static_cast<char>(CM_CaseTab[first])
                                                                : value[0];
    if (length > kLongestMoneyFormat || (position != 'l' && position != 't') || value[1] != ':') {
        report_bad(E_UG0021_BAD_MONEY_FORMAT, value);
        return;
    }
    std::strcpy(session.adf_mfmt_sign, value + 2);
    if (position == 't')
        session.adf_mfmt_locat = 1;
}

void apply_money_precision(const char *value)
{
    const std::string_view precision = value;
    if (precision == "0" || precision == "1" || precision == "2")
        session.adf_mfmt_prec = precision[0] - '0';
    else
        report_bad(E_UG0022_BAD_MONEY_PREC, value);
}

void apply_decimal(const char *value)
{
    const std::string_view decimal = value;
    if (decimal == "." || decimal == ",")
        session.adf_decimal_char = decimal[0];
    else
        report_bad(E_UG0023_BAD_DECIMAL, value);
}

void apply_null_string(const char *value)
{
    char *copy = ZRSTalloc(value);
    if (copy == nullptr) {
        EXsignal(EXFEBUG, 1, reinterpret_cast<intptr_t>("FEadfcb(alloc2)"));
        return;
    }
    session.adf_nullstr = copy;
    session.adf_nullstr_len = static_cast<int32_t>(std::strlen(copy));
}

// The settings of the environment, each one applied or reported in turn.
struct EnvironmentSetting {
    const char *name;
    void (*apply)(const char *value);
};
constexpr std::array<EnvironmentSetting, 5> kSettings = {{
    {"ZR_DATE_FORMAT", apply_date_format},
    {"ZR_MONEY_FORMAT", apply_money_format},
    {"ZR_MONEY_PREC", apply_money_precision},
    {"ZR_DECIMAL", apply_decimal},
    {"ZR_NULL_STRING", apply_null_string},
}};

}  // namespace

extern "C" {

ADF_CB *FEadfcb(void)
{
    switch (build) {
    case Build::built:
        return &session;
    case Build::starting:   // called again from within the start
        return nullptr;
    case Build::failed:
        EXsignal(EXFEBUG, 1, reinterpret_cast<intptr_t>(failure));
        return nullptr;
    case Build::not_begun:
        break;
    }
    build = Build::starting;
    if (!start_facility())
        return nullptr;
    // From here on every call, those of hooks the reports below reach
    // included, gets the block.
    build = Build::built;
    session.adf_slang = zruglcd_langcode();
    session.adf_qlang = DB_DRAL;
    for (const EnvironmentSetting &s : kSettings)
        if (const char *value = setting(s.name))
            s.apply(value);
    return &session;
}

DB_STATUS ZRUGnfNowFunc(ADF_DBMSINFO *, DB_DATA_VALUE *, DB_DATA_VALUE *result, int32_t *error)
{
    SYSTIME now{};
    if (result == nullptr || result->db_data == nullptr ||
        result->db_length < static_cast<int32_t>(sizeof now.TM_secs)) {
        if (error != nullptr)
            *error = E_AD9999_INTERNAL_ERROR;
        return E_DB_ERROR;
    }
    TMnow(&now);
    std::memcpy(result->db_data, &now.TM_secs, sizeof now.TM_secs);
    return E_DB_OK;
}

int32_t ZRUGlocal_decimal(ADF_CB *cb, char *bad)
{
    const char *value = setting("ZR_APP_DECIMAL");
    if (value == nullptr)
        return 0;
    const std::string_view decimal = value;
    if (cb != nullptr && (decimal == "." || decimal == ",")) {
        cb->adf_decimal_char = decimal[0];
        return 0;
    }
    if (bad != nullptr)
        *bad = value[0];
    return 5;
}

}
