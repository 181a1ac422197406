// The query trace: the text of each statement as the server sees it, host
// values written in as literals. printqry writes it with its times to the
// query trace file and handlers, errorqry shows it when the statement
// fails, savequery keeps it for INQUIRE.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <portlayer/er.h>
#include <portlayer/me.h>
#include <portlayer/tmstr.h>

#include "embed_errors.h"
#include "embed_protocol.h"
#include "embed_statements.h"
#include "fe_datatypes.h"
#include "runtime_calls.h"
#include "traces/traces.h"

// The message writer's hook while a query trace mode is on: 1 a message
// opens (its text cleared), 2 a value is added, 3 the message ends.
extern "C" void ZRdbg_gca(int32_t operation, DB_DATA_VALUE *value);

namespace {

// Collects the text of a statement in a fixed buffer of the session while the message writer sends
// it, and passes that text on. ZRdbg_gca, attached to the connection as a hook, clears the buffer
// when a message opens, has ZRdbg_value render the values, and at the end of the message calls
// ZRdbg_dump if printqry is on. ZRdbg_response later adds the times of the answer. ZRdbg_file and
// ZRdbg_toggle switch the modes. A mode works only when its option bit in ZRglbcb, the record in
// the current session and the hook on its connection are all in place.
constexpr const char *kDefaultFile = embed::kQueryTraceFile;
constexpr std::size_t kLineWidth = 79;     // characters of text on a line before a break
constexpr int32_t kHeadingSize = 256;
constexpr const char *kStatementEnd = "------------------------------------------------\n";

// ZRdbg_file modes and ZRdbg_toggle operations.
constexpr int32_t kModePrintQuery = 0x10;
constexpr int32_t kModeErrorQuery = 0x40;
constexpr int32_t kModeSaveQuery = 0x400;
enum Toggle : int32_t {
    kPrintOff = 0,
    kPrintOn = 1,
    kErrorQuery = 2,
    kSaveOff = 3,
    kSaveOn = 4,
    kHandlersOn = 5,
    kHandlersRemoved = 6,
};

ZR_QRY_TRACE *record() { return ZRlbqcb != nullptr ? ZRlbqcb->lq_qry_trace : nullptr; }

bool option(int32_t bit) { return (ZRglbcb->lg_options & bit) != 0; }

// The hook belongs to the connection, so without a current session or connection this does
// nothing. An option bit can therefore be on with no hook attached, until a later ZRdbg_file or
// ZRdbg_toggle call attaches it.
void attach_hook(ZR_CGC_QRY_HOOK hook)
{
    if (ZRlbqcb != nullptr && ZRlbqcb->lq_cgc != nullptr)
        ZRlbqcb->lq_cgc->cg_qry_hook = hook;
}

// 0, or 1 when there is no memory for the record.
int32_t ZRdbg_alloc()
{
    if (ZRlbqcb == nullptr)
        return 1;
    // An existing record is kept, since several modes share it and it may already hold text.
    if (ZRlbqcb->lq_qry_trace != nullptr)
        return 0;
    int32_t status = 0;
    auto *trace = static_cast<ZR_QRY_TRACE *>(ZRMEreqmem(0, sizeof(ZR_QRY_TRACE), 1, &status));
    if (trace == nullptr)
        return 1;
    // qt_end equal to qt_text is how the other functions recognise an empty text, and ZRdbg_append
    // measures the free room from it.
    trace->qt_end = trace->qt_text;
    ZRlbqcb->lq_qry_trace = trace;
    return 0;
}

// Adds as much of the bytes as fits in the text area.
void ZRdbg_append(ZR_QRY_TRACE &trace, std::string_view bytes)
{
    char *const limit = trace.qt_text + ZR_QT_TEXT_SIZE;
    // Bytes that do not fit are dropped without notice: with 1000 bytes held, a piece of 30 adds
    // only 24. The text thus stops at 1024 bytes, which leaves the last byte of qt_text for the
    // NUL that ZRdbg_getquery writes.
    const std::size_t take = std::min(bytes.size(), static_cast<std::size_t>(limit - trace.qt_end));
    std::memcpy(trace.qt_end, bytes.data(), take);
    trace.qt_end += take;
}

// A number as the front end's value display shows it. False when the value
// cannot be shown.
bool number_display(DB_DATA_VALUE &value, std::string &text)
{
    // The display value comes back as a two-byte count followed by its characters, so this has
    // room for 128 of them.
    std::array<char, 2 + 128> area{};
    DB_DATA_VALUE shown{area.data(), static_cast<int32_t>(area.size()), DB_LTXT_TYPE, 0};
    if (ZRlbqcb->lq_adf == nullptr || afe_dpvalue(ZRlbqcb->lq_adf, &value, &shown) != E_DB_OK)
        return false;
    uint16_t count = 0;
    std::memcpy(&count, area.data(), sizeof count);
    if (count > area.size() - 2)
        return false;
    text.assign(area.data() + 2, count);
    return true;
}

bool is_null(const DB_DATA_VALUE &value)
{
    // A negative type marks a nullable value, whose last byte, counted in db_length, carries the
    // null bit.
    return value.db_datatype < 0 && value.db_data != nullptr && value.db_length > 0 &&
           (static_cast<const unsigned char *>(value.db_data)[value.db_length - 1] & ADF_NVL_BIT) !=
               0;
}

// A value as the text of the statement.
void ZRdbg_value(ZR_QRY_TRACE &trace, DB_DATA_VALUE &value)
{
    // Nullable and plain values share the cases below once the sign is dropped; the sign is still
    // needed to find the null byte.
    const int32_t type = value.db_datatype < 0 ? -value.db_datatype : value.db_datatype;
    const char *data = static_cast<const char *>(value.db_data);
    int32_t length = value.db_length;
    if (data == nullptr || length < 0) {
        ZRdbg_append(trace, "? ");
        return;
    }
    // Statement text is copied as it is, without the quotes and the separating blank that literals
    // get.
    if (type == GCA_QTXT_TYPE) {
        ZRdbg_append(trace, std::string_view(data, static_cast<std::size_t>(length)));
        return;
    }
    // This comes before the null test, so a null long value also shows this text and not NULL.
    if (type == DB_LVCH_TYPE || type == DB_LBYTE_TYPE || type == DB_LBIT_TYPE) {
        ZRdbg_append(trace, "<value not traced>");
        return;
    }
    if (is_null(value)) {
        ZRdbg_append(trace, "NULL");
        return;
    }
    if (value.db_datatype < 0)
        --length;
    const std::string_view quote = ZRlbqcb->lq_dml == ZR_DML_SQL ? "'" : "\"";
    switch (type) {
    case DB_MNY_TYPE:
    case DB_DEC_TYPE:
    case DB_INT_TYPE:
    case DB_FLT_TYPE: {
        std::string shown;
        ZRdbg_append(trace, number_display(value, shown) ? shown + " " : "? ");
        return;
    }
    // Fixed-length types carry no count, so the whole length is shown, trailing blanks included.
    case DB_CHA_TYPE:
    case DB_CHR_TYPE:
    case DB_BYTE_TYPE:
        break;
    case DB_VCH_TYPE:
    case DB_VBYTE_TYPE:
    case DB_TXT_TYPE:
    case DB_LTXT_TYPE: {
        uint16_t count = 0;
        if (length < 2) {
            ZRdbg_append(trace, "? ");
            return;
        }
        std::memcpy(&count, data, sizeof count);
        data += 2;
        // The stored count is held to the bytes really there. A nullable varchar with db_length 12
        // has 11 bytes without its null byte and 9 after the count, so a count of 20 shows 9
        // characters.
        length = std::min<int32_t>(count, length - 2);
        break;
    }
    default:
        ZRdbg_append(trace, "? ");
        return;
    }
    ZRdbg_append(trace, quote);
    ZRdbg_append(trace, std::string_view(data, static_cast<std::size_t>(length)));
    ZRdbg_append(trace, quote);
    ZRdbg_append(trace, " ");
}

std::string stamp(const SYSTIME &time)
{
    char text[TM_SIZE_STAMP];
    TMstr(&time, text);
    return text;
}

// The heading of errorqry: the source position, through the message file.
std::string error_heading(const ZR_QRY_TRACE &trace)
{
    std::array<char, kHeadingSize + 1> text{};
    std::string line = std::to_string(trace.qt_line);
    ER_ARGUMENT arguments[2] = {{-1, const_cast<char *>(trace.qt_file)}, {-1, line.data()}};
    int32_t number = E_LQ0202_QUERY_TEXT;
    int32_t count = 0;
    // The message and the number of arguments are chosen together: file and line, the file alone
    // when the line is not above 0, or neither when no file name was set.
    if (trace.qt_file[0] != '\0') {
        number = trace.qt_line > 0 ? E_LQ0200_QUERY_AT_LINE : E_LQ0201_QUERY_IN_FILE;
        count = trace.qt_line > 0 ? 2 : 1;
    }
    int32_t language = 0;
    ERlangcode(nullptr, &language);
    int32_t length = 0;
    CL_ERR_DESC failure{};
    // When the message cannot be looked up, the heading is the plain one that printqry uses, so
    // the text is still shown.
    if (ERlookup(number, nullptr, 0, nullptr, text.data(), static_cast<int32_t>(text.size()),
                 language, &length, &failure, count, arguments) != OK)
        return "Query text:";
    return text.data();
}

// The kept text for showing: NULs as "?", control characters as ".", a
// line break after every 79 characters of a line.
std::string shown_text(const ZR_QRY_TRACE &trace)
{
    std::string out;
    std::size_t on_line = 0;
    for (const char *at = trace.qt_text; at < trace.qt_end; ++at) {
        // The break is added only when another byte follows a full line: 79 characters get none,
        // and with 80 the last one starts a second line. The two blanks of the indent are not
        // counted.
        if (on_line == kLineWidth) {
            out += "\n  ";
            on_line = 0;
        }
        // Plain char may be signed, and bytes above 0x7f would then be negative and pass for
        // control characters below.
        const unsigned char c = static_cast<unsigned char>(*at);
        if (c == '\n') {
            out += '\n';
            on_line = 0;
            continue;
        }
        out += c == 0 ? '?' : (c < 0x20 || c == 0x7f) ? '.' : static_cast<char>(c);
        ++on_line;
    }
    return out;
}

// Writes a line to the query trace's handlers (flag 0x2) and its file
// (flag 0x1): the handlers get `handler_text`, the file `file_text`.
void emit(const std::string &handler_text, const std::string &file_text)
{
    ZR_TRACE_RECORD &trace = ZRglbcb->lg_qry_trace;
    if ((trace.tr_flags & ZR_TR_HANDLERS) != 0) {
        // Handlers take a writable char pointer, so they get a copy of their own; what they do to
        // it does not reach the file.
        std::string line = handler_text;
        ZRLQcthCallTraceHdlrs(trace.tr_handlers, line.data(), 0);
    }
    if ((trace.tr_flags & ZR_TR_FILE) != 0) {
        // The file is opened on first use. If that fails, ZRdbg_file clears ZR_TR_FILE and leaves
        // tr_file null, hence the second test.
        if (trace.tr_file == nullptr)
            ZRdbg_file(nullptr, 0, kModePrintQuery);
        if (trace.tr_file != nullptr)
            std::fputs(file_text.c_str(), trace.tr_file);
    }
}

void flush_file()
{
    if (FILE *file = ZRglbcb->lg_qry_trace.tr_file; file != nullptr)
        std::fflush(file);
}

void write_banner(const std::string &text)
{
    if (FILE *file = ZRglbcb->lg_qry_trace.tr_file; file != nullptr) {
        std::fputs(text.c_str(), file);
        std::fflush(file);
    }
}

// Both formats take `word` first; only `with_session` takes the session id after it.
std::string session_banner(const char *with_session, const char *without, const char *word)
{
    char text[128];
    if (const int32_t session = embed::current_session_id(); session != 0)
        std::snprintf(text, sizeof text, with_session, word, session);
    else
        std::snprintf(text, sizeof text, without, word);
    return text;
}

// Detaches the hook when neither printqry nor savequery needs it.
void detach_when_unused()
{
    if (!option(ZR_OPT_PRINTQRY) && !option(ZR_OPT_SAVEQUERY))
        attach_hook(nullptr);
}

}  // namespace

extern "C" {

void ZRdbg_gca(int32_t operation, DB_DATA_VALUE *value)
{
    ZR_QRY_TRACE *trace = record();
    if (trace == nullptr)
        return;
    // Clearing comes before the value is added, because the call that opens a message may bring a
    // value too.
    if (operation == ZR_QT_OPEN) {
        trace->qt_end = trace->qt_text;
        trace->qt_response_traced = 0;
        trace->qt_end_traced = 0;
    }
    if ((operation == ZR_QT_OPEN || operation == ZR_QT_ADD) && value != nullptr)
        ZRdbg_value(*trace, *value);
    // The send time is taken first because ZRdbg_dump prints it. Without printqry the text just
    // stays in the record, for ZRdbg_getquery or a later ZRdbg_dump.
    if (operation == ZR_QT_END && option(ZR_OPT_PRINTQRY)) {
        TMnow(&trace->qt_send);
        ZRdbg_dump();
    }
}

void ZRdbg_dump(void)
{
    ZR_QRY_TRACE *trace = record();
    if (trace == nullptr || trace->qt_end == trace->qt_text)
        return;
    const bool error_query = option(ZR_OPT_ERRORQRY);
    const std::string text = (error_query ? error_heading(*trace) : std::string("Query text:")) +
                             "\n  " + shown_text(*trace) + "\n";
    // With errorqry on, the text goes out as a message only, and neither the handlers nor the file
    // get it.
    if (error_query) {
        ZRmsgutil(text.c_str());
        return;
    }
    // Savequery alone also fills the record, so having a text does not mean it should be printed.
    if (!option(ZR_OPT_PRINTQRY))
        return;
    const std::string sent = stamp(trace->qt_send);
    emit(text, text);
    // For single lines the file text carries the newline and the handler text does not.
    emit("Query Send Time:       " + sent, "Query Send Time:       " + sent + "\n");
    flush_file();
}

// May be called several times per statement, and the two flags keep each part from being written
// twice. Calls with `end` 0, 0 and 1 write the response time and CPU time, then nothing, then the
// end CPU time and the closing line. A single call with `end` 1 writes the response time but no
// response CPU time. After the end, calls are ignored until the flags are reset by the next
// message or ZRdbg_end.
void ZRdbg_response(int32_t end)
{
    ZR_QRY_TRACE *trace = record();
    if (trace == nullptr || !option(ZR_OPT_PRINTQRY) || trace->qt_end_traced != 0)
        return;
    if (trace->qt_response_traced == 0) {
        trace->qt_response_traced = 1;
        TMnow(&trace->qt_response);
        const std::string answered = stamp(trace->qt_response);
        emit("Query Response Time:   " + answered, "Query Response Time:   " + answered + "\n");
        if (end == 0) {
            const std::string cpu = std::to_string(TMcpu());
            emit("Response CPU Time:     " + cpu, "Response CPU Time:     " + cpu + "\n");
        }
    }
    if (end != 0) {
        const std::string cpu = std::to_string(TMcpu());
        emit("Qry End CPU Time:      " + cpu, "Qry End CPU Time:      " + cpu + "\n");
        emit(std::string(kStatementEnd, std::strlen(kStatementEnd) - 1), kStatementEnd);
        trace->qt_end_traced = 1;
    }
    flush_file();
}

// Empties the text so that a later ZRdbg_dump or ZRdbg_getquery finds nothing; the modes and the
// hook stay as they are.
void ZRdbg_end(void)
{
    if (ZR_QRY_TRACE *trace = record(); trace != nullptr) {
        trace->qt_end = trace->qt_text;
        trace->qt_response_traced = 0;
        trace->qt_end_traced = 0;
    }
}

void ZRdbg_close(void)
{
    ZR_TRACE_RECORD &trace = ZRglbcb->lg_qry_trace;
    if (trace.tr_file != nullptr) {
        std::fclose(trace.tr_file);
        // The null pointer lets the next traced line open the file again while ZR_TR_FILE is still
        // set.
        trace.tr_file = nullptr;
    }
}

void ZRdbg_file(const char *file, int32_t line, int32_t mode)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    if (mode == kModeErrorQuery) {
        // printqry takes precedence over errorqry. The allocation is tried last, so a refused call
        // makes no record, and its success is what allows record() to be dereferenced below.
        if (option(ZR_OPT_PRINTQRY) || file == nullptr || ZRdbg_alloc() != 0)
            return;
        global.lg_options |= ZR_OPT_ERRORQRY;
        ZR_QRY_TRACE &trace = *record();
        std::string_view name(file);
        // Blanks go before the name is cut to 32 bytes; qt_file has one byte more for the NUL.
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        name = name.substr(0, ZR_QT_FILE_SIZE);
        std::memcpy(trace.qt_file, name.data(), name.size());
        trace.qt_file[name.size()] = '\0';
        trace.qt_line = line;
        attach_hook(ZRdbg_gca);
        return;
    }
    if (mode != kModePrintQuery && mode != kModeSaveQuery)
        return;
    // `mode` is used directly as an option bit, so the print and save mode values must stay equal
    // to ZR_OPT_PRINTQRY and ZR_OPT_SAVEQUERY.
    global.lg_options = (global.lg_options | mode) & ~ZR_OPT_ERRORQRY;
    if (ZRdbg_alloc() != 0)
        return;
    attach_hook(ZRdbg_gca);
    if (mode != kModePrintQuery)
        return;
    ZR_TRACE_RECORD &trace = global.lg_qry_trace;
    // The file is the default destination: it is chosen here only when no handler is registered.
    if ((trace.tr_flags & ZR_TR_HANDLERS) == 0)
        trace.tr_flags |= ZR_TR_FILE;
    if ((trace.tr_flags & ZR_TR_FILE) == 0 || trace.tr_file != nullptr)
        return;
    if (!embed::open_trace_file(trace, kDefaultFile)) {
        // Both bits are cleared so that later statements do not try the file and report the error
        // again. The hook stays if savequery still needs it.
        trace.tr_flags &= ~ZR_TR_FILE;
        global.lg_options &= ~ZR_OPT_PRINTQRY;
        detach_when_unused();
        return;
    }
    if (const int32_t session = embed::current_session_id(); session != 0) {
        char banner[80];
        std::snprintf(banner, sizeof banner, "---------- printqry = start (session %d)---------\n",
                      session);
        write_banner(banner);
    }
}

void ZRdbg_toggle(int32_t mode)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    ZR_TRACE_RECORD &trace = global.lg_qry_trace;
    switch (mode) {
    case kPrintOff:
    case kHandlersRemoved:
        if (!option(ZR_OPT_PRINTQRY) || record() == nullptr)
            return;
        if (mode == kPrintOff)
            write_banner(session_banner("----------- printqry = off%s (session %d)----------\n",
                                        "--------------- printqry = off%s -----------------\n",
                                        ""));
        // This case does not clear the destination flags itself, so the caller has to do that
        // first, as ZRLQqthQryTraceHdlr does. With no destination left, the resume bit replaces
        // the printqry bit, and turning the trace on again swaps them back at the end of this
        // function.
        if ((trace.tr_flags & (ZR_TR_FILE | ZR_TR_HANDLERS)) == 0)
            global.lg_options = (global.lg_options & ~ZR_OPT_PRINTQRY) | ZR_OPT_PRINTQRY_RESUME;
        detach_when_unused();
        return;
    case kPrintOn:
        if ((trace.tr_flags & ZR_TR_FILE) != 0) {
            // Read before ZRdbg_file runs, since that call sets the printqry bit and would make a
            // first start look like a switch between sessions.
            const bool switched = option(ZR_OPT_PRINTQRY) && embed::current_session_id() != 0;
            if (trace.tr_file == nullptr || record() == nullptr)
                ZRdbg_file(nullptr, 0, kModePrintQuery);
            write_banner(session_banner("\n------------ printqry = %s (session %d)----------\n",
                                        "--------------- printqry = %s ------------------\n",
                                        switched ? "switched" : "on "));
        } else if (ZRdbg_alloc() != 0) {
            return;
        }
        break;
    case kHandlersOn:
        if (ZRdbg_alloc() != 0)
            return;
        break;
    case kErrorQuery:
        attach_hook(option(ZR_OPT_ERRORQRY) ? &ZRdbg_gca : ZR_CGC_QRY_HOOK{});
        return;
    case kSaveOff:
        if (option(ZR_OPT_SAVEQUERY) && record() != nullptr) {
            global.lg_options &= ~ZR_OPT_SAVEQUERY;
            detach_when_unused();
        }
        return;
    case kSaveOn:
        if (record() == nullptr)
            ZRdbg_file(nullptr, 0, kModeSaveQuery);
        // Needed for a session that already has a record, where ZRdbg_file was not called.
        global.lg_options |= ZR_OPT_SAVEQUERY;
        attach_hook(ZRdbg_gca);
        return;
    default:
        return;
    }
    // Only kPrintOn and kHandlersOn arrive here; the other cases have returned.
    attach_hook(ZRdbg_gca);
    if (option(ZR_OPT_PRINTQRY_RESUME))
        global.lg_options = (global.lg_options & ~ZR_OPT_PRINTQRY_RESUME) | ZR_OPT_PRINTQRY;
}

// Returns 0 with a pointer into the session's record, not a copy, so the text holds only until the
// next message opens. The bytes are replaced in place, and line breaks become "." too, unlike in
// shown_text. Returns 1 when there is no text.
int32_t ZRdbg_getquery(char **text, int32_t *length)
{
    ZR_QRY_TRACE *trace = record();
    if (trace == nullptr || trace->qt_end == trace->qt_text || text == nullptr ||
        length == nullptr)
        return 1;
    for (char *at = trace->qt_text; at < trace->qt_end; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        if (c == 0)
            *at = '?';
        else if (c < 0x20 || c == 0x7f)
            *at = '.';
    }
    *trace->qt_end = '\0';
    *text = trace->qt_text;
    *length = static_cast<int32_t>(trace->qt_end - trace->qt_text);
    return 0;
}

int32_t ZRLQqthQryTraceHdlr(ZR_TRACE_LINE_HANDLER routine, void *user_data, int32_t add)
{
    ZR_TRACE_RECORD &trace = ZRglbcb->lg_qry_trace;
    const embed::HandlerChange change = embed::change_handlers(trace, routine, user_data, add);
    // Printqry is switched on even without a connection; the record and the hook then have to wait
    // for a later call.
    if (change.first_added) {
        trace.tr_flags |= ZR_TR_HANDLERS;
        ZRglbcb->lg_options |= ZR_OPT_PRINTQRY;
        if (embed::current_session_id() != 0)
            ZRdbg_toggle(kHandlersOn);
    } else if (change.last_removed) {
        // The flag must be cleared before the toggle, which tests it to decide whether any
        // destination is left.
        trace.tr_flags &= ~ZR_TR_HANDLERS;
        ZRdbg_toggle(kHandlersRemoved);
    }
    return change.result;
}

}  // extern "C"
