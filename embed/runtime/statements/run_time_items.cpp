// INQUIRE_SQL and SET_SQL: the run time's state read into host variables
// and its settings changed from host values, by item code (as the
// translator writes them) or by name (older statements); the two item
// tables the translator's lookups mirror; the program's handlers; and the
// plain row-count and error-number calls of front-end code.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include <strings.h>

#include <portlayer/me.h>
#include <portlayer/st.h>

#include "embed_connect.h"
#include "embed_items.h"
#include "embed_protocol.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_errors.h"
#include "statements/host_values.h"
#include "rows/long_values.h"
#include "runtime_calls.h"
#include "traces/traces.h"

extern "C" {

// Each item list is expanded through this macro into rows of name, code and type. The closing row
// with a null name is what stops entry_of and entry_named, so it must stay last in both tables.
#define ZR_ITEM_ENTRY_OF(name, code, type) {name, code, type},
const ZR_ITEM_ENTRY ZRLQsetItems[] = {ZR_SET_ITEMS(ZR_ITEM_ENTRY_OF){nullptr, 0, 0}};
const ZR_ITEM_ENTRY ZRLQinquireItems[] = {ZR_INQUIRE_ITEMS(ZR_ITEM_ENTRY_OF){nullptr, 0, 0}};
#undef ZR_ITEM_ENTRY_OF

}  // extern "C"

namespace {

// Counted after trimming, so blanks around a name do not use up its 20 characters.
constexpr std::size_t kItemNameMax = 20;     // characters of a name looked up
constexpr int32_t kSetTextMax = 1001;        // characters of a string item's value
// A table key is given as the first 8 bytes of the same lq_logkey buffer that holds an object key.
constexpr int32_t kTableKeySize = 8;
constexpr int32_t kObjectKeyBit = 1;         // lq_logkey_flags
constexpr int32_t kTableKeyBit = 2;
constexpr int32_t kAsyncEventBit = 1;        // lq_event_flags: an event came asynchronously
constexpr int32_t kSaveQueryOff = 3;         // ZRdbg_toggle modes
constexpr int32_t kSaveQueryOn = 4;
constexpr const char *kColumnTypeStatement = "SET_SQL(columntype)";

// The names SET by name knows, in the order it looks them up.
constexpr std::string_view kSettableNames[] = {
    "errormode", "errordisp", "rowcount", "savestate", "printqry", "printgca", "errortype",
    "session", "dbeventdisplay", "prefetchrows", "printcsr", "programquit", "errorno",
    "dbmserror", "savequery", "printtrace", "gcafile", "qryfile", "tracefile",
    "connection_name", "columntype",
};

// The entry of `code` in a table ended by a null name, or null.
const ZR_ITEM_ENTRY *entry_of(const ZR_ITEM_ENTRY *table, int32_t code)
{
    for (; table->it_name != nullptr; ++table)
        if (table->it_code == code)
            return table;
    return nullptr;
}

// The comparison is exact, so the name has to come through item_name first; a name still in upper
// case would miss a lower-case entry.
const ZR_ITEM_ENTRY *entry_named(const ZR_ITEM_ENTRY *table, std::string_view name)
{
    for (; table->it_name != nullptr; ++table)
        if (name == table->it_name)
            return table;
    return nullptr;
}

// A name as the lookups take it: trimmed, lower-cased, at most 20
// characters.
std::string item_name(const char *given)
{
    std::string_view name = given != nullptr ? given : "";
    // The cast to unsigned char is needed because isspace and tolower are undefined for negative
    // values other than EOF, which a plain char above 127 can be.
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())))
        name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.remove_suffix(1);
    std::string lowered(name.substr(0, kItemNameMax));
    for (char &c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// The conversion control block of the current session, set up on first use. Null means the set-up
// failed, and both callers then leave without converting or changing anything.
ADF_CB *session_adf()
{
    if (ZRlbqcb->lq_adf == nullptr && ZRLQasAdfcbSetup() != 0)
        return nullptr;
    return ZRlbqcb->lq_adf;
}

bool option(int32_t bit) { return (ZRglbcb->lg_options & bit) != 0; }

void set_option(int32_t bit, bool on)
{
    if (on)
        ZRglbcb->lg_options |= bit;
    else
        ZRglbcb->lg_options &= ~bit;
}

// Tells the SET items whether a session can take a trace change at once; without one, most of them
// just record the wish in lg_options.
bool session_current() { return option(ZR_OPT_CURRENT); }

const char *or_empty(const char *text) { return text != nullptr ? text : ""; }

// The current database event, or null.
const ZR_EVENT *current_event()
{
    // lq_events is handed out solely while ZR_EV_TAKEN is set; without that bit the event items
    // read as empty text.
    const ZR_LBQ_SESSION &block = *ZRlbqcb;
    return (block.lq_event_flags & ZR_EV_TAKEN) != 0 ? block.lq_events : nullptr;
}

// ---- INQUIRE -----------------------------------------------------------

// The value an item is read as.
struct ItemValue {
    // The kinds none and unset differ: unset stores nothing and sets the indicator to -1, while
    // none goes on to the conversion as zero bytes of DB_CHA_TYPE.
    enum class Kind { none, integer, text, bytes, unset } kind = Kind::none;
    int32_t integer = 0;
    const char *text = nullptr;
    int32_t length = 0;         // of text or bytes
    DB_DT_ID datatype = DB_CHA_TYPE;
};

// The braces follow the member order, kind and then integer; text, length and datatype keep their
// defaults.
ItemValue integer_value(int32_t value) { return {ItemValue::Kind::integer, value}; }
ItemValue integer_value(bool value) { return integer_value(value ? 1 : 0); }

// Borrows the text without copying it, so the value must be used before the session state behind
// it changes. A null becomes an empty text, which means a missing name is stored as an empty
// string and not signalled by indicator -1.
ItemValue text_value(const char *text)
{
    ItemValue value{ItemValue::Kind::text};
    value.text = or_empty(text);
    value.length = static_cast<int32_t>(std::strlen(value.text));
    return value;
}

// The length comes from the caller because the bytes may contain zeros, where strlen would stop
// early. The bytes are borrowed, as in text_value.
ItemValue bytes_value(const void *bytes, int32_t length, DB_DT_ID datatype)
{
    ItemValue value{ItemValue::Kind::bytes};
    value.text = static_cast<const char *>(bytes);
    value.length = length;
    value.datatype = datatype;
    return value;
}

// The nothing-stored answer of an item without a value: indicator -1.
constexpr ItemValue kUnset{ItemValue::Kind::unset};

// The bit tells whether a key of this kind is present. Both kinds are read from lq_logkey, so the
// bit, not the buffer's content, decides between a value and kUnset.
ItemValue key_value(int32_t bit, int32_t size)
{
    const ZR_LBQ_SESSION &block = *ZRlbqcb;
    if ((block.lq_logkey_flags & bit) == 0)
        return kUnset;
    return bytes_value(block.lq_logkey, size, DB_CHA_TYPE);
}

// Maps an item code to its present value without converting anything; ZRLQisInqSqlio does the
// conversion to the host type. Texts and bytes in the result still point into the session,
// connection, event or saved query.
ItemValue inquired(int32_t item)
{
    const ZR_LBQ_SESSION &block = *ZRlbqcb;
    const ZR_LBQ_ERROR &error = block.lq_error;
    const ZR_CGC_CONN *conn = block.lq_cgc;
    const ZR_EVENT *event = current_event();
    switch (item) {
    case ZR_ITEM_DBMSERROR:
        // With an SQLCA attached the number is taken from its sqlerrd[0]; err_other, the field SET
        // dbmserror writes, is read when there is none.
        return integer_value(block.lq_sqlca != nullptr ? block.lq_sqlca->sqlerrd[0] : error.err_other);
    case ZR_ITEM_ERRORNO:
        return integer_value(error.err_number);
    case ZR_ITEM_ERRORTYPE:
        return text_value((error.err_mode & ZR_EM_DBMSERROR) != 0 ? "dbmserror" : "genericerror");
    case ZR_ITEM_PREFETCHROWS:
        return integer_value(block.lq_fetch_rows);
    case ZR_ITEM_PROGRAMQUIT:
        return integer_value(option(ZR_OPT_PROGRAMQUIT));
    case ZR_ITEM_ROWCOUNT:
        return integer_value(block.lq_rowcount);
    case ZR_ITEM_SAVEQUERY:
        return integer_value(option(ZR_OPT_SAVEQUERY));
    case ZR_ITEM_SAVESTATE:
        return text_value(conn != nullptr ? conn->cg_client_text : nullptr);
    case ZR_ITEM_SESSION:
        return integer_value(block.lq_sid);
    case ZR_ITEM_CONNECTION_NAME:
        // The connection name counts only while the session has a database name; otherwise the
        // answer is an empty text.
        return text_value(block.lq_dbname != nullptr ? block.lq_con_name : nullptr);
    case ZR_ITEM_DIFFARCH:
        return integer_value(conn != nullptr && (conn->cg_flags & ZR_CG_ATTRIBUTE) != 0);
    case ZR_ITEM_ENDQUERY:
        return integer_value((block.lq_rstatus & GCA_RS_END_QUERY) != 0);
    case ZR_ITEM_ERRORSEVERITY:
        return integer_value(error.err_severity);
    case ZR_ITEM_ERRORTEXT:
        return text_value(error.err_text);
    case ZR_ITEM_DBEVENTASYNC:
        return integer_value((block.lq_event_flags & kAsyncEventBit) != 0);
    case ZR_ITEM_HIGHSTAMP:
        return integer_value(block.lq_hi_stamp);
    case ZR_ITEM_ZRRET:
        return integer_value(block.lq_proc_return);
    case ZR_ITEM_LOWSTAMP:
        return integer_value(block.lq_lo_stamp);
    case ZR_ITEM_MESSAGENUMBER:
        return integer_value(error.err_msg_number);
    case ZR_ITEM_MESSAGETEXT:
        return text_value(error.err_msg_text);
    case ZR_ITEM_OBJECT_KEY_VALUE:
        return key_value(kObjectKeyBit, ZR_LOGKEY_SIZE);
    case ZR_ITEM_TABLE_KEY_VALUE:
        return key_value(kTableKeyBit, kTableKeySize);
    case ZR_ITEM_QUERYTEXT: {
        char *text = nullptr;
        int32_t length = 0;
        // The option is tested first, so ZRdbg_getquery is not called while queries are not being
        // saved. Either way out gives indicator -1 rather than an empty text.
        if (!option(ZR_OPT_SAVEQUERY) || ZRdbg_getquery(&text, &length) != 0)
            return kUnset;
        return bytes_value(text, length, DB_CHR_TYPE);
    }
    case ZR_ITEM_TRANSACTION:
        return integer_value((block.lq_flags & ZR_SF_TRANSACTION) != 0);
    case ZR_ITEM_DBEVENTNAME:
        return text_value(event != nullptr ? event->ev_name : nullptr);
    case ZR_ITEM_DBEVENTOWNER:
        return text_value(event != nullptr ? event->ev_owner : nullptr);
    case ZR_ITEM_DBEVENTDATABASE:
        return text_value(event != nullptr ? event->ev_database : nullptr);
    case ZR_ITEM_DBEVENTTIME:
        // The time is passed on as a raw date value, and adh_dbcvtev turns it into the host type.
        // Without an event there is no date to convert, so an empty text stands in.
        return event != nullptr ? bytes_value(event->ev_time, ZR_EVENT_TIME_SIZE, DB_DTE_TYPE)
                                : text_value(nullptr);
    case ZR_ITEM_DBEVENTTEXT:
        return text_value(event != nullptr ? event->ev_text : nullptr);
    case ZR_ITEM_COLUMNNAME:
        return text_value(block.lq_lo_name);
    case ZR_ITEM_COLUMNTYPE:
        // lq_lo_word2 has a meaning as a column type only under ZR_LO_COLUMN_VALID; otherwise 0 is
        // answered.
        return integer_value((block.lq_lo_flags & ZR_LO_COLUMN_VALID) != 0 ? block.lq_lo_word2 : 0);
    case ZR_ITEM_CONNECTION_TARGET:
        return text_value(block.lq_dbname);
    default:
        // An item that is in the table but has no case above ends here with kind none.
        return {};
    }
}

// A key into a C-string variable: its bytes and a NUL, within the
// variable (a given length L holds L - 1 bytes and the NUL).
void key_into_c_string(const ItemValue &key, int32_t length, char *variable)
{
    // A length of 0 or less sets no limit, so the variable must then hold the whole key and its
    // NUL. For an 8-byte table key, length 5 copies 4 bytes and puts the NUL at index 4, length 1
    // stores just the NUL, and length 0 writes 9 bytes.
    int32_t size = key.length;
    if (length > 0)
        size = std::min(size, length - 1);
    std::memcpy(variable, key.text, static_cast<std::size_t>(size));
    variable[size] = '\0';
}

// ---- SET ----------------------------------------------------------------

int32_t report(int32_t generic, int32_t message, int32_t count = 0, const char *first = nullptr,
               const char *second = nullptr)
{
    // The constant 0 lets a caller report and leave in one return statement. It also means that
    // the program learns of a failure from the recorded error, not from the return value.
    ZRlocerr(generic, message, 0, count, first, second);
    return 0;
}

int32_t conversion_failed() { return report(ZR_GE_CONVERSION, E_LQ00A4_HOST_CONVERSION); }

// A signed integer of 1, 2, 4 or 8 bytes (the last within 32 bits).
bool read_integer(const void *data, int32_t length, int32_t &value)
{
    // Each width is copied with memcpy into a variable of its own size, which puts no alignment
    // demand on the host data and keeps the sign: a single byte 0xFF becomes -1.
    int64_t wide = 0;
    switch (length) {
    case 1: {
        int8_t v = 0;
        std::memcpy(&v, data, sizeof v);
        wide = v;
        break;
    }
    case 2: {
        int16_t v = 0;
        std::memcpy(&v, data, sizeof v);
        wide = v;
        break;
    }
    case 4: {
        int32_t v = 0;
        std::memcpy(&v, data, sizeof v);
        wide = v;
        break;
    }
    case 8:
        std::memcpy(&wide, data, sizeof wide);
        // 2147483647 passes and 2147483648 is refused; on refusal the caller's value is left as it
        // was.
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
            return false;
        break;
    default:
        return false;
    }
    value = static_cast<int32_t>(wide);
    return true;
}

// The value of a SET: an integer, or a text of at most kSetTextMax
// characters.
struct SetValue {
    int32_t integer = 0;
    // Laid out as a varying-length text: 2 bytes of count, up to 1001 characters, and 1 byte kept
    // for the NUL, 1004 in all. text() skips the count.
    std::array<char, 2 + kSetTextMax + 1> buffer{};
    char *text() { return buffer.data() + 2; }
};

std::string_view trimmed(const char *text)
{
    // Blanks in front are kept, since they may belong to the name. The text must not be null.
    std::string_view view(text);
    while (!view.empty() && view.back() == ' ')
        view.remove_suffix(1);
    return view;
}

// Replaces an owned text by a copy of `text`: false without memory.
bool replace_text(char *&owned, std::string_view text)
{
    // The copy supplies the NUL that a string_view need not have. The old text is freed after the
    // new one exists, so a failed allocation leaves the old value in place, and `text` may even
    // view the text being replaced.
    const std::string copy(text);
    char *kept = ZRSTalloc(copy.c_str());
    if (kept == nullptr)
        return false;
    if (owned != nullptr)
        MEfree(owned);
    owned = kept;
    return true;
}

// gcafile, qryfile, tracefile: the trace's file name, changed only while
// its file is closed.
int32_t set_file_name(ZR_TRACE_RECORD &trace, const char *item, const char *default_name,
                      const char *value)
{
    const std::string name(trimmed(value));
    // While the file is open the request is refused and both names are reported, the wanted one
    // and the one in use; the latter is the default when no name was ever set.
    if (trace.tr_file != nullptr) {
        const char *current = trace.tr_file_name != nullptr ? trace.tr_file_name : default_name;
        ZRUGerr(E_LQ00A5_TRACE_FILE_OPEN, 0, 2, name.c_str(), current);
        return 0;
    }
    if (!replace_text(trace.tr_file_name, name))
        return report(ZR_GE_NO_MEMORY, E_LQ00A2_ITEM_TYPE, 1, item);
    return 0;
}

// errortype: "dbmserror" or "genericerror", case-blind, over their length.
int32_t set_error_type(const char *value)
{
    // Each choice sets its own bit and clears the other, so the two are not left set together. As
    // only 9 or 12 characters are compared, "DBMSERROR " with a trailing blank is accepted, while
    // "dbms" is refused.
    int32_t &mode = ZRlbqcb->lq_error.err_mode;
    if (strncasecmp(value, "dbmserror", 9) == 0)
        mode = (mode | ZR_EM_DBMSERROR) & ~ZR_EM_DBMSERROR_SET;
    else if (strncasecmp(value, "genericerror", 12) == 0)
        mode = (mode | ZR_EM_DBMSERROR_SET) & ~ZR_EM_DBMSERROR;
    else
        return report(ZR_GE_BAD_STATEMENT, E_LQ00A3_ITEM_VALUE, 2, "errortype", value);
    return 0;
}

// Applies a text that ZRLQssSetSqlio has already converted and ended with a NUL. Names are trimmed
// here item by item; savestate is stored with its blanks.
int32_t set_string_item(int32_t item, const char *value)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    switch (item) {
    case ZR_ITEM_ERRORTYPE:
        return set_error_type(value);
    case ZR_ITEM_SAVESTATE:
        // The text belongs to the connection, so without one the statement does nothing and
        // reports nothing.
        if (ZR_CGC_CONN *conn = ZRlbqcb->lq_cgc;
            conn != nullptr && !replace_text(conn->cg_client_text, value))
            return report(ZR_GE_NO_MEMORY, E_LQ00A2_ITEM_TYPE, 1, "savestate");
        return 0;
    case ZR_ITEM_CONNECTION_NAME: {
        const std::string name(trimmed(value));
        ZR_LBQ_SESSION *session = ZRLQscConnNameHandle(name.c_str());
        // The lookup comes before the switch, so an unknown name leaves the current session as it
        // was.
        if (session == nullptr)
            return report(ZR_GE_BAD_STATEMENT, E_LQ0042_NO_CONNECTION_NAME, 1, name.c_str());
        ZRLQssSwitchSession(session);
        return 0;
    }
    case ZR_ITEM_GCAFILE:
        return set_file_name(global.lg_gca_trace, "gcafile", embed::kGcaTraceFile, value);
    case ZR_ITEM_QRYFILE:
        return set_file_name(global.lg_qry_trace, "qryfile", embed::kQueryTraceFile, value);
    case ZR_ITEM_TRACEFILE:
        return set_file_name(global.lg_svr_trace, "tracefile", embed::kServerTraceFile, value);
    default:
        return 0;
    }
}

// Applies an integer that has already been checked to fit 32 bits. Some items belong to the
// current session and others to the whole run time through ZRglbcb, which decides how far a change
// reaches.
int32_t set_integer_item(int32_t item, int32_t value)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    // Any value but 0 switches on, negative ones included; errormode and errordisp test the number
    // itself instead.
    const bool on = value != 0;
    switch (item) {
    case ZR_ITEM_DBMSERROR:
        block.lq_error.err_other = value;
        return 0;
    case ZR_ITEM_ERRORNO:
        block.lq_error.err_number = value;
        return 0;
    case ZR_ITEM_PREFETCHROWS:
        // SET writes lq_prefetch_rows while INQUIRE reads lq_fetch_rows, so the number read back
        // need not be the number set.
        block.lq_prefetch_rows = value;
        return 0;
    case ZR_ITEM_PROGRAMQUIT:
        set_option(ZR_OPT_PROGRAMQUIT, on);
        return 0;
    case ZR_ITEM_ROWCOUNT:
        block.lq_rowcount = value;
        return 0;
    case ZR_ITEM_SAVEQUERY:
        // With a session current the change goes through ZRdbg_toggle. Without one just the option
        // bits change: switching on also clears ZR_OPT_ERRORQRY, and switching off leaves that bit
        // alone.
        if (session_current())
            ZRdbg_toggle(on ? kSaveQueryOn : kSaveQueryOff);
        else if (on)
            global.lg_options = (global.lg_options | ZR_OPT_SAVEQUERY) & ~ZR_OPT_ERRORQRY;
        else
            set_option(ZR_OPT_SAVEQUERY, false);
        return 0;
    case ZR_ITEM_SESSION: {
        // As with connection_name, the session is found before anything is switched; an unknown id
        // is reported as text and the current session stays.
        ZR_LBQ_SESSION *session = ZRLQfsSessionHandle(value);
        if (session == nullptr) {
            embed::IdText id(value);
            return report(ZR_GE_BAD_STATEMENT, E_LQ00BE_NO_SESSION_ID, 1, id.get());
        }
        ZRLQssSwitchSession(session);
        return 0;
    }
    case ZR_ITEM_SAVEPASSWORD:
        set_option(ZR_OPT_SAVEPASSWORD, on);
        return 0;
    case ZR_ITEM_ERRORDISP:
        // This item stores nothing. It shows the recorded error at once, and does so just when the
        // value is at least 1 and there is both an error number and a text to show.
        if (value >= 1 && block.lq_error.err_number != 0 && block.lq_error.err_text != nullptr &&
            block.lq_error.err_text[0] != '\0')
            ZRmsgutil(block.lq_error.err_text);
        return 0;
    case ZR_ITEM_ERRORMODE:
        // 0 and negative values install ZRno_err; 1 and above install ZRret_err.
        ZRseterr(value < 1 ? ZRno_err : ZRret_err);
        return 0;
    case ZR_ITEM_DBEVENTDISPLAY:
        if (on)
            block.lq_event_flags |= ZR_EV_DISPLAY;
        else
            block.lq_event_flags &= ~ZR_EV_DISPLAY;
        return 0;
    case ZR_ITEM_PRINTCSR:
        set_option(ZR_OPT_PRINTCSR, on);
        return 0;
    case ZR_ITEM_PRINTGCA:
        if (on) {
            // The file flag and the option are recorded even without a session, but the trace
            // itself is started here only when one is current.
            global.lg_gca_trace.tr_flags |= ZR_TR_FILE;
            global.lg_options |= ZR_OPT_PRINTGCA;
            if (session_current())
                ZRLQgstGcaSetTrace(1);
        } else {
            global.lg_gca_trace.tr_flags &= ~ZR_TR_FILE;
            ZRLQgstGcaSetTrace(0);
            // Handlers may still be receiving this trace after the file is switched off, so the
            // option bit is kept while ZR_TR_HANDLERS is set.
            if ((global.lg_gca_trace.tr_flags & ZR_TR_HANDLERS) == 0)
                global.lg_options &= ~ZR_OPT_PRINTGCA;
        }
        return 0;
    case ZR_ITEM_PRINTTRACE:
        if (session_current())
            ZRLQstfSvrTraceFile(on ? 1 : 0);
        else
            set_option(ZR_OPT_PRINTTRACE, on);
        return 0;
    case ZR_ITEM_PRINTQRY:
        // Switching on without a session sets the option bits directly, whereas switching off goes
        // through ZRdbg_toggle in both cases.
        if (on) {
            global.lg_qry_trace.tr_flags |= ZR_TR_FILE;
            if (!session_current())
                global.lg_options = (global.lg_options | ZR_OPT_PRINTQRY) & ~ZR_OPT_ERRORQRY;
            else
                ZRdbg_toggle(1);
        } else {
            global.lg_qry_trace.tr_flags &= ~ZR_TR_FILE;
            ZRdbg_toggle(0);
        }
        return 0;
    case ZR_ITEM_COLUMNTYPE: {
        // Only a data handler writing a long value chooses its long type.
        if ((block.lq_flags & ZR_SF_LONG_SEND) == 0 || (block.lq_lo_flags & ZR_LO_WRITING) == 0)
            return report(ZR_GE_BAD_STATEMENT, E_LQ00E5_NOT_IN_HANDLER, 1, kColumnTypeStatement);
        // The type is checked before it is stored, so a refused number leaves lq_lo_word2, the
        // field INQUIRE columntype reads, unchanged.
        if (!embed::long_type(value)) {
            embed::IdText shown(value);
            return report(ZR_GE_BAD_STATEMENT, E_LQ00A3_ITEM_VALUE, 2, "columntype", shown.get());
        }
        block.lq_lo_word2 = value;
        return 0;
    }
    default:
        return 0;
    }
}

// A handler routine as the slot of its kind holds it: generated code
// passes every kind as a routine returning int.
template <class Slot>
Slot handler_as(ZR_HANDLER_ROUTINE routine)
{
    // The step through a plain void (*)() marks the change of type as intended. Nothing is called
    // through that type; the stored pointer has to be called in the way its slot's kind expects.
    return reinterpret_cast<Slot>(reinterpret_cast<void (*)()>(routine));
}

}  // namespace

extern "C" {

// Looks the item up, reads it with inquired and converts it into the host variable. The unnamed
// parameter is the by-address flag, which is ignored because a result has to be written through
// the address. The return is 0 in every case, failures included.
int ZRLQisInqSqlio(short *indicator, int, int host_type, int length, void *address, int item)
{
    const ZR_ITEM_ENTRY *entry = entry_of(ZRLQinquireItems, item);
    // An unknown code, or one past the last inquirable item, is passed over without a report; the
    // calls by name report an unknown name themselves.
    if (item > ZR_ITEM_INQUIRE_LAST || entry == nullptr)
        return 0;
    ADF_CB *cb = session_adf();
    if (cb == nullptr)
        return 0;
    const ItemValue value = inquired(item);
    const bool key = entry->it_type == ZR_ITEM_OBJECT_KEY || entry->it_type == ZR_ITEM_TABLE_KEY;
    // A key bound for a C string skips adh_dbcvtev, which is given the indicator for other values,
    // so it is cleared here. A key that turns out to be absent overwrites the 0 with -1 below.
    if (key && indicator != nullptr)
        *indicator = 0;
    // Tested before the address, so an item without a value is no error even when the address is
    // null. The host variable keeps its old content.
    if (value.kind == ItemValue::Kind::unset) {
        if (indicator != nullptr)
            *indicator = -1;
        return 0;
    }
    if (address == nullptr)
        return report(ZR_GE_BAD_STATEMENT, E_LQ0010_NULL_ADDRESS);
    if (key && host_type == ZR_HT_CSTRING) {
        key_into_c_string(value, length, static_cast<char *>(address));
        return 0;
    }
    // The data value needs a pointer to writable storage, and `value` is const, so the integer
    // gets a local copy that lives until the conversion is done.
    int32_t integer = value.integer;
    DB_DATA_VALUE dbv{};
    if (value.kind == ItemValue::Kind::integer)
        dbv = DB_DATA_VALUE{&integer, sizeof integer, DB_INT_TYPE, 0};
    else if (value.kind == ItemValue::Kind::text)
        dbv = DB_DATA_VALUE{const_cast<char *>(value.text), value.length, DB_CHR_TYPE, 0};
    else
        dbv = DB_DATA_VALUE{const_cast<char *>(value.text), value.length, value.datatype, 0};
    // The host length is a 16-bit field, so the given length is clamped rather than wrapped: 40000
    // becomes 32767 and a negative length becomes 0.
    ZR_HOST_VALUE host{static_cast<int16_t>(host_type),
                       static_cast<int16_t>(std::clamp<int>(length, 0, std::numeric_limits<int16_t>::max())),
                       address, indicator};
    if (DB_FAILURE_MACRO(adh_dbcvtev(cb, &dbv, &host)))
        return conversion_failed();
    return 0;
}

// Brings the host value to one of two forms, a 32-bit integer or a NUL-ended text, by the item's
// type in ZRLQsetItems, and passes it to set_integer_item or set_string_item. When by_address is
// 0, `address` is not a pointer but the integer itself.
int ZRLQssSetSqlio(int item, short *indicator, int by_address, int host_type, int length,
                   const void *address)
{
    const ZR_ITEM_ENTRY *entry = entry_of(ZRLQsetItems, item);
    if (item > ZR_ITEM_SET_LAST || entry == nullptr)
        return 0;
    // Handlers are set through ZRLQshSetHandler. A whole value sets
    // neither them nor savepassword.
    const bool handler = entry->it_type == ZR_ITEM_HANDLER;
    // This test must come before the silent return for handlers below, or a handler given as a
    // whole value would go unreported. The report shows the item's number.
    if ((handler || item == ZR_ITEM_SAVEPASSWORD) && host_type == ZR_HT_DBV && by_address != 0) {
        embed::IdText code(item);
        return report(ZR_GE_CONVERSION, E_LQ00A1_SET_NAME, 1, code.get());
    }
    if (handler)
        return 0;
    ADF_CB *cb = session_adf();
    if (cb == nullptr)
        return 0;
    const bool integer_item = entry->it_type == ZR_ITEM_INTEGER;
    ZR_HOST_VALUE host{static_cast<int16_t>(host_type),
                       static_cast<int16_t>(std::clamp<int>(length, 0, std::numeric_limits<int16_t>::max())),
                       const_cast<void *>(address), indicator};
    if (by_address != 0 && address == nullptr)
        return report(ZR_GE_BAD_STATEMENT, E_LQ0010_NULL_ADDRESS);
    // Here the address leads to a DB_DATA_VALUE, not to the integer. adh_dbtoev describes it in
    // `host`, and hv_data is then pointed at the value's own data so that read_integer below can
    // treat it like a plain host integer. The abs accepts the integer type under either sign.
    if (host_type == ZR_HT_DBV && by_address != 0 && integer_item) {
        const auto &dbv = *static_cast<const DB_DATA_VALUE *>(address);
        if (std::abs(dbv.db_datatype) != DB_INT_TYPE || dbv.db_data == nullptr ||
            DB_FAILURE_MACRO(adh_dbtoev(cb, &dbv, &host)))
            return conversion_failed();
        host.hv_data = dbv.db_data;
    }

    SetValue value;
    if (integer_item) {
        if (by_address == 0) {
            // The number travels in the pointer's own bits; where pointers have 64 bits,
            // 5000000000 would fit there but is refused, as it does not fit 32.
            const auto word = static_cast<int64_t>(reinterpret_cast<intptr_t>(address));
            if (word < std::numeric_limits<int32_t>::min() || word > std::numeric_limits<int32_t>::max())
                return conversion_failed();
            value.integer = static_cast<int32_t>(word);
        } else if (host.hv_type != ZR_HT_INTEGER || !read_integer(host.hv_data, host.hv_length, value.integer)) {
            return conversion_failed();
        }
        return set_integer_item(item, value.integer);
    }
    // A text cannot travel in the pointer itself, so a string item passed by value is refused.
    if (by_address == 0)
        return conversion_failed();
    // The length given is 1003, the count and the characters; the buffer's last byte stays out of
    // the conversion's reach for the NUL.
    DB_DATA_VALUE text{value.buffer.data(), 2 + kSetTextMax, DB_VCH_TYPE, 0};
    if (DB_FAILURE_MACRO(adh_evcvtdb(cb, &host, &text)))
        return conversion_failed();
    // The clamp keeps the NUL inside the buffer: at the highest count, 1001, it lands at index
    // 1003, the last of the 1004 bytes.
    const int32_t count = std::clamp<int32_t>(embed::get_count(value.buffer.data()), 0, kSetTextMax);
    value.text()[count] = '\0';
    return set_string_item(item, value.text());
}

// Stores the routine in the global block, so it serves the whole program and not one session. A
// null routine empties the slot, and an unknown kind changes nothing.
int ZRLQshSetHandler(int kind, ZR_HANDLER_ROUTINE routine)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    const auto handler = handler_as<ZR_HANDLER>(routine);
    switch (kind) {
    case ZR_ITEM_ERRORHANDLER:
        global.lg_error_handler = handler;
        break;
    case ZR_ITEM_DBEVENTHANDLER:
        global.lg_event_handler = handler;
        break;
    case ZR_ITEM_MESSAGEHANDLER:
        global.lg_message_handler = handler;
        break;
    case ZR_ITEM_COPYHANDLER:
        global.lg_copy_handler = handler_as<ZR_COPY_HANDLER>(routine);
        break;
    case ZR_ITEM_DBPROMPTHANDLER:
        global.lg_prompt_handler = handler_as<ZR_PROMPT_HANDLER>(routine);
        break;
    default:
        break;
    }
    return 0;
}

// The form by name: the name is normalised, turned into its code and handed to ZRLQisInqSqlio, so
// both forms share one set of rules.
int ZReqiqio(short *indicator, int by_address, int host_type, int length, void *address,
             const char *item)
{
    const std::string name = item_name(item);
    const ZR_ITEM_ENTRY *entry = entry_named(ZRLQinquireItems, name);
    if (entry == nullptr)
        return report(ZR_GE_BAD_STATEMENT, E_LQ00A0_INQUIRE_NAME, 1, name.c_str());
    return ZRLQisInqSqlio(indicator, by_address, host_type, length, address, entry->it_code);
}

// Having no indicator, this form gives no sign when an item has no value; the variable just stays
// as it was.
int ZReqinq(int by_address, int host_type, int length, void *address, const char *item)
{
    return ZReqiqio(nullptr, by_address, host_type, length, address, item);
}

int ZReqstio(const char *item, short *indicator, int by_address, int host_type, int length,
             const void *address)
{
    const std::string name = item_name(item);
    // A name must be in kSettableNames as well as in the table. An item such as savepassword,
    // which that list leaves out, can therefore be set by code but not by name.
    const ZR_ITEM_ENTRY *entry =
        std::find(std::begin(kSettableNames), std::end(kSettableNames), name) != std::end(kSettableNames)
            ? entry_named(ZRLQsetItems, name)
            : nullptr;
    if (entry == nullptr)
        return report(ZR_GE_BAD_STATEMENT, E_LQ00A1_SET_NAME, 1, name.c_str());
    constexpr int kStringTypes[] = {ZR_HT_CHAR, ZR_HT_VARCHAR, ZR_HT_CSTRING, ZR_HT_TEXT};
    // A whole value suits either kind of item here, because its real type is checked later in
    // ZRLQssSetSqlio. Otherwise string items take the four character types and the rest take
    // integers alone.
    const bool suits =
        host_type == ZR_HT_DBV ||
        (entry->it_type == ZR_ITEM_STRING
             ? std::find(std::begin(kStringTypes), std::end(kStringTypes), host_type) != std::end(kStringTypes)
             : host_type == ZR_HT_INTEGER);
    if (!suits)
        return report(ZR_GE_CONVERSION, E_LQ00A2_ITEM_TYPE, 1, name.c_str());
    return ZRLQssSetSqlio(entry->it_code, indicator, by_address, host_type, length, address);
}

int ZReqset(const char *item, int by_address, int host_type, int length, const void *address)
{
    return ZReqstio(item, nullptr, by_address, host_type, length, address);
}

int ZRtuples(void) { return ZRlbqcb->lq_rowcount; }

// With `set` nonzero the value is stored before the read, so the call returns the new number and
// not the one it replaced.
int ZRerrnum(int set, int value)
{
    if (set != 0)
        ZRlbqcb->lq_error.err_number = value;
    return ZRlbqcb->lq_error.err_number;
}

}  // extern "C"
