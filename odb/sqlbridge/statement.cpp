// The statement calls on qlink's statement and row-buffer records: query,
// query information, descriptors, one-row fetches into the row buffer's own
// storage, close and cancel, and value conversion to and from text. A query
// text that may hold a password is never traced.
#include "bridge.h"

#include <qlink/qlink.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <strings.h>

using namespace sqlbridge;

namespace {

// The descriptors and values the library gives are stored in qlink's
// records as qlink's own types, which have the same layout.
static_assert(sizeof(QL_DESCRIPTOR) == sizeof(ZRAPI_DESCRIPTOR));
// The size alone would not notice two fields of equal size changing places, so each field's offset
// is compared too. stmtZRGetDescriptors casts the library's descriptor array to QL_DESCRIPTOR on
// the strength of these lines.
static_assert(offsetof(QL_DESCRIPTOR, datatype) == offsetof(ZRAPI_DESCRIPTOR, datatype));
static_assert(offsetof(QL_DESCRIPTOR, nullable) == offsetof(ZRAPI_DESCRIPTOR, nullable));
static_assert(offsetof(QL_DESCRIPTOR, length) == offsetof(ZRAPI_DESCRIPTOR, length));
static_assert(offsetof(QL_DESCRIPTOR, precision) == offsetof(ZRAPI_DESCRIPTOR, precision));
static_assert(offsetof(QL_DESCRIPTOR, scale) == offsetof(ZRAPI_DESCRIPTOR, scale));
static_assert(offsetof(QL_DESCRIPTOR, column_type) == offsetof(ZRAPI_DESCRIPTOR, column_type));
static_assert(offsetof(QL_DESCRIPTOR, name) == offsetof(ZRAPI_DESCRIPTOR, name));
// stmtZRGetColumns hands qlink's array of QL_VALUE to the library as ZRAPI_DATAVALUE, so the size
// must agree as well: it is the step from one element to the next.
static_assert(sizeof(QL_VALUE) == sizeof(ZRAPI_DATAVALUE));
static_assert(offsetof(QL_VALUE, null_flag) == offsetof(ZRAPI_DATAVALUE, null_flag));
static_assert(offsetof(QL_VALUE, length) == offsetof(ZRAPI_DATAVALUE, length));
static_assert(offsetof(QL_VALUE, data) == offsetof(ZRAPI_DATAVALUE, value));

// The length of the character value a value of the column is converted to
// for qlink: the column's own length, and room for the text of a number or
// a date, as qlink's buffer has it.
int16_t text_length(const QL_DESCRIPTOR &descriptor)
{
    // The sum is made in 32 bits and only then narrowed, so a long column cannot wrap to a
    // negative length: a column of 32767 stays at 32767, the largest int16_t. A negative column
    // length counts as 0. The 1 taken off leaves a byte for the terminator.
    return static_cast<int16_t>(
        std::min<int32_t>(std::max<int32_t>(descriptor.length, 0) + QL_CONVERT_BUFFER_SIZE - 1, INT16_MAX));
}

// One bit of a query's flags and the name to trace for it. The table's order is the order of the
// trace lines.
struct Flag {
    int32_t bit;
    // Without the "ZRAPI_GQF_" prefix, which stmtZRQueryInfo puts in front.
    const char *name;
};
// The flags of a query's information as the trace lists them.
constexpr std::array<Flag, 14> query_flags = {{
    {ZRAPI_GQF_FAIL, "FAIL"},
    {ZRAPI_GQF_ALL_UPDATED, "ALL_UPDATED"},
    {ZRAPI_GQF_NULLS_REMOVED, "NULLS_REMOVED"},
    {ZRAPI_GQF_UNKNOWN_REPEAT_QUERY, "UNKNOWN_REPEAT_QUERY"},
    {ZRAPI_GQF_END_OF_DATA, "END_OF_DATA"},
    {ZRAPI_GQF_CONTINUE, "CONTINUE"},
    {ZRAPI_GQF_INVALID_STATEMENT, "INVALID_STATEMENT"},
    {ZRAPI_GQF_TRANSACTION_INACTIVE, "TRANSACTION_INACTIVE"},
    {ZRAPI_GQF_OBJECT_KEY, "OBJECT_KEY"},
    {ZRAPI_GQF_TABLE_KEY, "TABLE_KEY"},
    {ZRAPI_GQF_NEW_EFFECTIVE_USER, "NEW_EFFECTIVE_USER"},
    {ZRAPI_GQF_NEW_EFFECTIVE_USER, "NEW_EFFECTIVE_USER"},
    {ZRAPI_GQF_FLUSH_QUERY_ID, "FLUSH_QUERY_ID"},
    {ZRAPI_GQF_ILLEGAL_XACT_STMT, "ILLEGAL_XACT_STMT"},
}};

// Finds a word anywhere in a text, whatever the case of its letters.
bool contains_blind(std::string_view text, std::string_view word)
{
    // The word's size is added to the position, not subtracted from the text's size, which would
    // wrap round for a text shorter than the word. With a word of 8 characters, a text of 10 is
    // tried at positions 0 to 2, and a text of 5 not at all.
    for (size_t at = 0; at + word.size() <= text.size(); ++at)
        if (strncasecmp(text.data() + at, word.data(), word.size()) == 0)
            return true;
    return false;
}

// The query text as the trace shows it: not at all when it may hold a
// password.
const char *logged_text(const char *text)
{
    // Must come first, since a string_view cannot be built from a null pointer.
    if (text == nullptr)
        return "";
    const std::string_view view(text);
    // The match is on any part of the text, so a query that merely names a column password_hint is
    // withheld as well.
    if (contains_blind(view, "password") || contains_blind(view, "identified by"))
        return "(not logged)";
    return text;
}

// Close and cancel: the same road with their own entry and trace words.
template <typename Function, ApiEntry Entry, typename Block>
int32_t end_statement(void *context, const char *name, const char *call)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_STATEMENT}, records))
        return missing;
    QL_STATEMENT *statement = records.statement;
    trace("%s() pStmt=0x%lx\n", name, address(statement));
    // The statement has no handle, either because no query gave it one or because it was closed or
    // cancelled before.
    if (statement->statement_handle == nullptr)
        return 0;
    Block block{};
    block.statement_handle = statement->statement_handle;
    api<Function>(Entry, &block);
    const int32_t result = checkErrorInfo(context, &block.common);
    // After a failure the handle, descriptors and column count all stay, so the call can be made
    // again.
    if (result != 0) {
        trace("%s() err=%d\n", call, result);
        return result;
    }
    // The descriptors lived in the statement the library has now ended.
    statement->statement_handle = nullptr;
    statement->descriptors = nullptr;
    // Goes to 0 together with the pointer, so that no loop up to column_count follows descriptors
    // that are gone.
    statement->column_count = 0;
    return 0;
}

// The fields are set by position, so their order here must be that of ZRAPI_DESCRIPTOR. The name
// is passed as a pointer, not copied, and must outlive the call.
ZRAPI_DESCRIPTOR api_descriptor(const QL_DESCRIPTOR &descriptor)
{
    return {descriptor.datatype, descriptor.nullable, descriptor.length, descriptor.precision,
            descriptor.scale,    descriptor.column_type, descriptor.name};
}

// Copies the flag and the length but shares the data pointer. As a conversion's destination, the
// result therefore lands in the storage of the caller's QL_VALUE, while a new flag or length has
// to be copied back by hand.
ZRAPI_DATAVALUE api_value(const QL_VALUE &value)
{
    return {value.null_flag, value.length, value.data};
}

}  // namespace

// Runs the statement record's text on the connection and keeps the two handles that come back. The
// statement handle is what stmtZRQueryInfo, stmtZRGetDescriptors, stmtZRGetColumns, close and
// cancel work on, so this call comes before them.
extern "C" int32_t stmtZRQuery(void *context, int32_t query_type)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_STATEMENT, QL_KIND_CONNECTION}, records))
        return missing;
    QL_STATEMENT *statement = records.statement;
    QL_CONNECTION *connection = records.connection;
    // Checked before the block is built, so that the library is not called without a connection.
    if (connection->connection_handle == nullptr)
        return setErrorInfo(context, 0, BRIDGE_NOT_CONNECTED, 0, "not connected");
    trace("stmtZRQuery() Conn=0x%lx pStmt=0x%lx qt=%d text=%s\n", address(connection),
          address(statement), query_type, logged_text(statement->query_text));
    ZRAPI_QUERYPARM block{};
    block.connection_handle = connection->connection_handle;
    block.query_type = query_type;
    block.query_text = statement->query_text;
    block.parameters = 0;
    block.transaction_handle = connection->transaction_handle;
    api<decltype(ZRapi_query)>(API_QUERY, &block);
    // The block's results may be read only after this: checkErrorInfo waits until the library
    // marks the call as completed.
    const int32_t result = checkErrorInfo(context, &block.common);
    if (result != 0) {
        trace("  query() err=%d\n", result);
        return result;
    }
    // Kept on the connection, not the statement: the next query passes it back in, and commit or
    // rollback ends it.
    connection->transaction_handle = block.transaction_handle;
    statement->statement_handle = block.statement_handle;
    trace("stmtZRQuery() th=0x%lx sh=0x%lx\n", address(connection->transaction_handle),
          address(statement->statement_handle));
    return 0;
}

// Asks the library about the statement's query. Only the row count reaches qlink's record; the
// rest goes to the trace. The block's mask tells which fields were filled in, so a field is looked
// at only when its mask bit is set.
extern "C" int32_t stmtZRQueryInfo(void *context)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_STATEMENT}, records))
        return missing;
    QL_STATEMENT *statement = records.statement;
    trace("stmtZRQueryInfo() pStmt=0x%lx sh=0x%lx \n", address(statement),
          address(statement->statement_handle));
    ZRAPI_GETQINFOPARM block{};
    block.statement_handle = statement->statement_handle;
    api<decltype(ZRapi_getQueryInfo)>(API_GET_QUERY_INFO, &block);
    const int32_t result = checkErrorInfo(context, &block.common);
    if (result != 0) {
        trace("   queryinfo() err=%d\n", result);
        return result;
    }
    // Without this bit the record keeps the row count it had.
    if (block.mask & ZRAPI_GQ_ROW_COUNT)
        statement->row_count = block.row_count;
    // The flags are traced and nothing more: the end of the data is reported to qlink by
    // stmtZRGetColumns, not from here.
    for (const Flag &flag : query_flags)
        if (block.flags & flag.bit)
            trace("\tflag = ZRAPI_GQF_%s\n", flag.name);
    if (block.mask & ZRAPI_GQ_ROW_COUNT)
        trace("\trow count = %d\n", block.row_count);
    trace((block.mask & ZRAPI_GQ_CURSOR) ? "\treadonly = TRUE\n" : "\treadonly = FALSE\n");
    if (block.mask & ZRAPI_GQ_PROCEDURE_RET)
        trace("\tprocedure return = %d\n", block.procedure_return);
    if (block.mask & ZRAPI_GQ_PROCEDURE_ID)
        trace("\tprocedure handle = 0x%x\n", static_cast<unsigned>(address(block.procedure_handle)));
    if (block.mask & ZRAPI_GQ_REPEAT_QUERY_ID)
        trace("\trepeat query ID = 0x%x\n", static_cast<unsigned>(block.repeat_query_id));
    if (block.mask & ZRAPI_GQ_TABLE_KEY)
        trace("\tZRAPI_GQ_TABLE_KEY\n");
    if (block.mask & ZRAPI_GQ_OBJECT_KEY)
        trace("\tZRAPI_GQ_OBJECT_KEY\n");
    return 0;
}

// Gets the description of the result's columns. It has to run after stmtZRQuery and before
// stmtZRGetColumns, which takes its column count and the permitted length of each value from what
// is stored here.
extern "C" int32_t stmtZRGetDescriptors(void *context)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_STATEMENT, QL_KIND_CONNECTION}, records))
        return missing;
    QL_STATEMENT *statement = records.statement;
    QL_CONNECTION *connection = records.connection;
    trace("stmtZRGetDescriptors() Conn=0x%lx pStmt=0x%lx\n", address(connection), address(statement));
    ZRAPI_GETDESCRPARM block{};
    block.statement_handle = statement->statement_handle;
    api<decltype(ZRapi_getDescriptor)>(API_GET_DESCRIPTOR, &block);
    const int32_t result = checkErrorInfo(context, &block.common);
    if (result != 0) {
        trace("getZRDescriptor() err=%d\n", result);
        return result;
    }
    statement->column_count = block.column_count;
    // No copy is made: the record points into the library's memory, which is good only until the
    // statement ends. end_statement clears the pointer for that reason.
    statement->descriptors = reinterpret_cast<QL_DESCRIPTOR *>(block.descriptors);
    trace("stmtZRGetDescriptors() th=0x%lx sh=0x%lx colcount=%d\n",
          address(connection->transaction_handle), address(statement->statement_handle),
          statement->column_count);
    // A positive count with null descriptors traces no columns here, and stmtZRGetColumns later
    // refuses it.
    for (int i = 0; i < statement->column_count && statement->descriptors != nullptr; ++i) {
        const QL_DESCRIPTOR &column = statement->descriptors[i];
        trace(" %-8s (typ=%d,len=%d) ", column.name != nullptr ? column.name : "(unknown)",
              column.datatype, column.length);
    }
    trace("\n");
    return 0;
}

// Fetches one row in two stages: the library fills api_values, and the checked values are then
// copied into the storage of row->values. BRIDGE_NO_DATA marks the end of the rows, so the caller
// repeats the call until it gets that.
extern "C" int32_t stmtZRGetColumns(void *context)
{
    Records records;
    // The order decides the answer when several records are missing: the row buffer's code comes
    // first.
    if (const int32_t missing = fetch_records(
            context, {QL_KIND_ROW_BUFFER, QL_KIND_STATEMENT, QL_KIND_CONNECTION}, records))
        return missing;
    QL_ROW_BUFFER *row = records.row_buffer;
    QL_STATEMENT *statement = records.statement;
    QL_CONNECTION *connection = records.connection;
    trace("stmtZRGetColumns() Conn=0x%lx pStmt=0x%lx\n", address(connection), address(statement));
    const int count = statement->column_count;
    // A statement without columns passes even with null arrays, because the loops below then never
    // touch them.
    if (count > 0 && (statement->descriptors == nullptr || row->values == nullptr ||
                      row->api_values == nullptr || row->column_flags == nullptr))
        return setErrorInfo(context, 0, BRIDGE_CALL_FAILED, 0, "the row buffer has no columns");
    ZRAPI_GETCOLPARM block{};
    block.statement_handle = statement->statement_handle;
    block.row_count = 1;
    block.column_count = statement->column_count;
    block.values = reinterpret_cast<ZRAPI_DATAVALUE *>(row->api_values);
    api<decltype(ZRapi_getColumns)>(API_GET_COLUMNS, &block);
    const int32_t result = checkErrorInfo(context, &block.common);
    if (result != 0) {
        trace("getColumns() err=%d\n", result);
        return result;
    }
    // checkErrorInfo answers 0 for this status too, so it must be told apart here; otherwise the
    // end of the data would look like one more row.
    if (block.common.status == ZRAPI_ST_NO_DATA) {
        trace("stmtZRGetColumns() no data \n");
        return BRIDGE_NO_DATA;
    }
    // Every value must fit its column's storage before any is copied.
    for (int i = 0; i < count; ++i) {
        const QL_VALUE &value = row->api_values[i];
        // For a column of length 10, a value of 10 passes and one of 11 is refused. A negative
        // length would turn into a huge size in memcpy. A null data pointer is accepted only with
        // length 0. As this pass covers all columns first, a bad value leaves row->values
        // untouched.
        if (value.length < 0 || value.length > statement->descriptors[i].length ||
            (value.length > 0 && value.data == nullptr)) {
            return setErrorInfo(context, 0, BRIDGE_CALL_FAILED, 0,
                                "a column value is longer than its column");
        }
    }
    for (int i = 0; i < count; ++i) {
        const QL_VALUE &value = row->api_values[i];
        QL_VALUE &output = row->values[i];
        output.null_flag = value.null_flag;
        output.length = value.length;
        // An empty value may come with a null pointer, which memcpy must not be given even for 0
        // bytes.
        if (value.length > 0)
            std::memcpy(output.data, value.data, static_cast<size_t>(value.length));
        row->column_flags[i] = 0;
    }
    // Reached only when the whole row has been copied; after an error or at the end of the data
    // the flags keep their old values.
    row->fetch_flag = 0;
    return 0;
}

extern "C" int32_t stmtZRClose(void *context)
{
    return end_statement<decltype(ZRapi_close), API_CLOSE, ZRAPI_CLOSEPARM>(context, "stmtZRClose",
                                                                            "close");
}

// A successful cancel also forgets the statement handle, so a close that follows answers 0 without
// calling the library.
extern "C" int32_t stmtZRCancel(void *context)
{
    return end_statement<decltype(ZRapi_cancel), API_CANCEL, ZRAPI_CANCELPARM>(context, "stmtZRCancel",
                                                                               "cancel");
}

// Converts a value to terminated text. The buffer must hold text_length of the descriptor plus one
// byte. A failed conversion returns the library's raw status, without an error text, and leaves
// the buffer without the terminator written below.
extern "C" int32_t stmtZRConvertDataToString(void *context, QL_VALUE *value, QL_DESCRIPTOR *descriptor,
                                             char *buffer)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_STATEMENT}, records))
        return missing;
    QL_STATEMENT *statement = records.statement;
    trace("stmtZRConvertDataToString() pStmt=0x%lx\n", address(statement));
    if (value == nullptr || descriptor == nullptr || buffer == nullptr)
        return setErrorInfo(context, 0, BRIDGE_CALL_FAILED, 0, "no value to convert");
    ZRAPI_FORMATPARM block{};
    block.source_descriptor = api_descriptor(*descriptor);
    block.source_value = api_value(*value);
    // Given to the library twice, as the length of the destination's type and as the space in the
    // buffer, so both must be the same number.
    const int16_t room = text_length(*descriptor);
    block.destination_descriptor.datatype = ZRAPI_TYPE_CHAR;
    block.destination_descriptor.nullable = 0;
    block.destination_descriptor.length = room;
    block.destination_value.length = room;
    block.destination_value.value = buffer;
    api<decltype(ZRapi_convertData)>(API_CONVERT_DATA, &block);
    if (block.status != ZRAPI_ST_SUCCESS)
        return block.status;
    int length = block.destination_value.length;
    // Keeps the terminator inside the buffer whatever length comes back: with a room of 40, a
    // length of 55 becomes 40 and -1 becomes 0.
    if (length < 0 || length > room)
        length = length < 0 ? 0 : room;
    buffer[length] = '\0';
    // Strips the trailing blanks but stops before the first character: "ab  " becomes "ab", while
    // a text of blanks only keeps one. With length 0 the loop does not run.
    for (int i = length - 1; i > 0 && buffer[i] == ' '; --i)
        buffer[i] = '\0';
    // A varying value of no characters has none to keep: it stays empty.
    const bool varying = descriptor->datatype == ZRAPI_TYPE_VARCHAR || descriptor->datatype == ZRAPI_TYPE_TEXT ||
                         descriptor->datatype == ZRAPI_TYPE_VARBYTE;
    // A length of 2 or less counts as no characters. The test is needed after the trimming, which
    // could have left a single blank.
    if (varying && value->length <= 2)
        buffer[0] = '\0';
    return 0;
}

// The way back: converts text to the descriptor's type, into the storage value->data points to.
// That storage must have room for descriptor->length bytes.
extern "C" int32_t stmtZRConvertDataFromString(void *context, QL_VALUE *value, QL_DESCRIPTOR *descriptor,
                                               const char *text)
{
    Records records;
    if (const int32_t missing = fetch_records(context, {QL_KIND_STATEMENT}, records))
        return missing;
    QL_STATEMENT *statement = records.statement;
    trace("stmtZRConvertDataFromString() pStmt=0x%lx\n", address(statement));
    if (value == nullptr || descriptor == nullptr || text == nullptr)
        return setErrorInfo(context, 0, BRIDGE_CALL_FAILED, 0, "no value to convert");
    const size_t length = std::strlen(text);
    // The library's lengths are 16 bits wide. A text of 32767 bytes is accepted; one of 32768
    // would become a negative length in the casts below.
    if (length > INT16_MAX)
        return setErrorInfo(context, 0, BRIDGE_CALL_FAILED, 0, "the text is too long to convert");
    ZRAPI_FORMATPARM block{};
    block.source_descriptor.datatype = ZRAPI_TYPE_CHAR;
    block.source_descriptor.nullable = 0;
    block.source_descriptor.length = static_cast<int16_t>(length);
    block.source_value.length = static_cast<int16_t>(length);
    // The block's pointer is not const, as it serves for destinations too; here the text is only
    // the source.
    block.source_value.value = const_cast<char *>(text);
    block.destination_descriptor = api_descriptor(*descriptor);
    block.destination_value = api_value(*value);
    // Replaces the value's current length, which may be that of an earlier and shorter content, by
    // the full room of the column. The length after the conversion is copied back below.
    block.destination_value.length = descriptor->length;
    api<decltype(ZRapi_convertData)>(API_CONVERT_DATA, &block);
    // After a failure the caller's null flag and length stay as they were, and the status alone
    // tells of it.
    if (block.status == ZRAPI_ST_SUCCESS) {
        value->null_flag = block.destination_value.null_flag;
        value->length = block.destination_value.length;
    }
    return block.status;
}
