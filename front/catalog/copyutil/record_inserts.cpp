// Detail lines into catalog rows: the record descriptor of a code, its
// statement descriptor filled from a line (each column from its token, or
// from the id of the object at its level), and the parameterised INSERT
// into the descriptor's table. A line that carries more values than a row
// has room for, or a value longer than its column, is refused whole.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <portlayer/cv.h>
#include <portlayer/si.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/copyutil/copyutil.h"
#include "embed_host_values.h"
#include "fe_catalog.h"
#include "fe_copyutil.h"
#include "fe_errors.h"
#include "fe_memory.h"

namespace {

// One name serves the inserts of all tables, since ZRCUidlInsertDetailLine prepares the statement
// again for each line before it executes it.
constexpr const char *kInsertStatement = "insert_stmt";
// Three blanks pad the word to eight characters; prepare() copies it by the size of the field, not
// as a string.
constexpr char kSqldaId[] = "SQLDA   ";

// What a descriptor keeps besides its fields: each column's length as its
// template gave it before the first line, and the cells of its integer and
// float values.
struct Kept {
    // set_value() overwrites db_length with the length of the current value, so the declared width
    // has to be kept apart. If a column of width 32 took "abc", its db_length would be 3, and a
    // check against that would wrongly refuse "abcdef" on the next line.
    std::vector<int32_t> widths;
    // One cell per column, indexed by column position. The descriptor's db_data points straight
    // into these two vectors, so they must not be resized once a line has been filled in.
    std::vector<int32_t> integers;
    std::vector<double> floats;
};

// Keyed by the descriptor's address. References to map entries stay valid when other descriptors
// are added, so the cells that db_data points to do not move.
std::map<const CURECORD *, Kept> &kept_of_all()
{
    static std::map<const CURECORD *, Kept> kept;
    return kept;
}

// The tag of decoded varying-character values, freed line by line.
FE_TAG value_tag()
{
    static const FE_TAG tag = FEgettag();
    return tag;
}

// Frees the decoded values of the last line; the columns that held them
// hold none.
void free_decoded(CURECORD &record)
{
    // The tag is shared by all descriptors, so this releases the decoded values of every one of
    // them, while the loop below clears the pointers of this record only. A caller must therefore
    // be done with one descriptor's line before it fills another.
    FEfree(value_tag());
    for (int32_t i = 0; i < record.count; ++i)
        if (record.columns[i].value.db_datatype == DB_VCH_TYPE)
            record.columns[i].value.db_data = nullptr;
}

bool is_token(const CU_COLUMN &column) { return column.source == CU_SRC_TOKEN || column.source == CU_SRC_TOKEN5; }

// The statement descriptor and the kept facts of a descriptor, made the
// first time; false when there is no memory for them.
bool prepare(CURECORD &record)
{
    // Creates an empty entry on first use; empty widths mean that the templates have not been
    // recorded yet. If the allocation further down fails, the widths stay recorded, and a later
    // call tries only for the statement descriptor again.
    Kept &kept = kept_of_all()[&record];
    if (kept.widths.empty() && record.count > 0) {
        for (int32_t i = 0; i < record.count; ++i)
            kept.widths.push_back(record.columns[i].value.db_length);
        kept.integers.assign(static_cast<std::size_t>(record.count), 0);
        kept.floats.assign(static_cast<std::size_t>(record.count), 0.0);
    }
    if (record.sqlda != nullptr)
        return true;
    // Never less than a whole SQLDA, even for a descriptor with few columns or none. It is
    // requested under tag 0, not value_tag(), so that the FEfree between lines leaves it alone.
    const auto size = static_cast<uint32_t>(std::max<std::size_t>(ZRSQLDA_SIZE(record.count), sizeof(SQLDA)));
    auto *sqlda = static_cast<SQLDA *>(FEreqmem(0, size, 1, nullptr));
    if (sqlda == nullptr)
        return false;
    std::memcpy(sqlda->sqldaid, kSqldaId, sizeof sqlda->sqldaid);
    sqlda->sqldabc = ZRSQLDA_SIZE(record.count);
    sqlda->sqln = static_cast<short>(record.count);
    record.sqlda = sqlda;
    return true;
}

// The second argument is a column's name when its value did not fit, or a number when the line
// held too many values. The code is returned so that a caller can report and leave in one
// statement.
int32_t refuse(const CURECORD &record, const char *why)
{
    ZRUGerr(E_CU0017_LINE_REFUSED, UG_ERR_ERROR, 2, record.table, why);
    return E_CU0017_LINE_REFUSED;
}

// Sets a token column's value from its token; false when the token does
// not fit the column (or a decoded value finds no memory).
bool set_value(CU_COLUMN &column, char *token, int32_t width, int32_t &integer, double &real)
{
    DB_DATA_VALUE &value = column.value;
    switch (value.db_datatype) {
    case DB_VCH_TYPE: {
        // Decoding happens in place and returns the new end, so the width is checked against the
        // decoded length: a, backslash, t, b is four characters in the line but counts as three.
        // The pointer difference also counts a zero byte that came from an octal escape, where
        // strlen would stop.
        const auto length = static_cast<int32_t>(ZRCUbsdBSDecode(token) - token);
        if (length > width)
            return false;
        auto *cell = static_cast<char *>(FEreqmem(value_tag(), static_cast<uint32_t>(length) + 4, 0, nullptr));
        if (cell == nullptr)
            return false;   // without memory the line cannot go in whole
        // A varying-character value is a two-byte count followed by its text, without a
        // terminator. "abc" gives the count 3, three bytes of text and a db_length of 5.
        const auto count = static_cast<uint16_t>(length);
        std::memcpy(cell, &count, sizeof count);
        std::memcpy(cell + sizeof count, token, static_cast<std::size_t>(length));
        value.db_data = cell;
        value.db_length = length + 2;
        return true;
    }
    case DB_INT_TYPE:
        // An empty token is read as zero, here and for floats. The value points at the kept cell,
        // which outlives this call.
        CVal(token[0] != '\0' ? token : "0", &integer);
        value.db_data = &integer;
        value.db_length = sizeof integer;
        return true;
    case DB_FLT_TYPE:
        CVaf(token[0] != '\0' ? token : "0.0", '.', &real);
        value.db_data = &real;
        value.db_length = sizeof real;
        return true;
    default: {
        const auto length = static_cast<int32_t>(std::strlen(token));
        if (length > width)
            return false;
        // Not copied and not unescaped: the value points at the token itself, so the caller's line
        // has to stay in place until the row is inserted.
        value.db_data = token;
        value.db_length = length;
        return true;
    }
    }
}

// "(a,b,...) VALUES (?,?,...)".
std::string values_text(const CURECORD &record)
{
    // Each column gets a name and a marker, id columns included, in the order in which
    // ZRCUltdLineToDescriptor fills sqlvar. The markers are matched by position, so the two orders
    // must agree.
    std::string names, markers;
    for (int32_t i = 0; i < record.count; ++i) {
        names += std::string(i == 0 ? "" : ",") + record.columns[i].name;
        markers += i == 0 ? "?" : ",?";
    }
    return "(" + names + ") VALUES (" + markers + ")";
}

}  // namespace

int32_t fe::copyutil::column_width(const CURECORD &record, int32_t index)
{
    // Looks the record up with find so that asking for a width adds no entry. For a descriptor not
    // yet prepared, the template's own db_length is still untouched and is returned below.
    const auto found = kept_of_all().find(&record);
    if (found != kept_of_all().end() && static_cast<std::size_t>(index) < found->second.widths.size())
        return found->second.widths[static_cast<std::size_t>(index)];
    return record.columns[index].value.db_length;
}

extern "C" {

// A null result means either an unknown code or no memory to prepare the descriptor; the caller
// cannot tell which. The table ends at the CU_NOTYPE entry, so that code itself is never found.
CURECORD *cu_recfor(int32_t code)
{
    for (const CU_RECTYPE_RECORD *entry = zrCUrtcRectypeToCurecord; entry->code != CU_NOTYPE; ++entry)
        if (entry->code == code)
            return prepare(*entry->record) ? entry->record : nullptr;
    return nullptr;
}

// Afterwards the descriptor points into the caller's line and idstack instead of holding copies,
// so both must stay unchanged until the statement has run. The line is altered by the decoding of
// its tokens.
int32_t ZRCUltdLineToDescriptor(CURECORD *record, char *line, int32_t *idstack)
{
    free_decoded(*record);
    if (!prepare(*record)) {
        ZRUGerr(E_UG0009_NO_MEMORY, UG_ERR_ERROR, 1, "ZRCUltdLineToDescriptor");
        return E_UG0009_NO_MEMORY;
    }
    // An array rather than a literal, because ZRCUbsdBSDecode writes a terminator into whatever
    // token it is given.
    char empty[] = "";
    char *tokens[CU_MAX_TOKENS];
    // Hands the line to the tokenizer; this first result is not kept, and the values are counted
    // from the next call on.
    cu_gettok(line);
    int32_t carried = 0;
    for (char *token = cu_gettok(nullptr); token != nullptr; token = cu_gettok(nullptr)) {
        // Tested before storing, so that one token too many never lands beyond the array. The
        // number reported is the limit plus one, however many more the line holds.
        if (carried == CU_MAX_TOKENS)
            return refuse(*record, std::to_string(CU_MAX_TOKENS + 1).c_str());
        tokens[carried++] = token;
    }
    // A line may carry fewer values than the row has columns: the missing ones become empty text,
    // 0 or 0.0.
    for (int32_t i = carried; i < CU_MAX_TOKENS; ++i)
        tokens[i] = empty;
    Kept &kept = kept_of_all()[record];
    for (int32_t i = 0; i < record->count; ++i) {
        CU_COLUMN &column = record->columns[i];
        ZRSQLVAR &var = record->sqlda->sqlvar[i];
        if (is_token(column)) {
            // Token positions count from 1, so index 1 takes tokens[0]; an index outside the range
            // gives an empty value.
            char *token = column.index >= 1 && column.index <= CU_MAX_TOKENS ? tokens[column.index - 1] : empty;
            const auto at = static_cast<std::size_t>(i);
            // A refusal here can leave earlier columns already set. That does no harm to the
            // table, as the caller returns before executing, and the next line's free_decoded()
            // releases what was decoded.
            if (!set_value(column, token, kept.widths[at], kept.integers[at], kept.floats[at]))
                return refuse(*record, column.name);
            // The variable refers to the whole data value, not to its bytes, so the type and
            // length that set_value() stored travel with it.
            var.sqltype = ZR_HT_DBV;
            var.sqllen = static_cast<short>(sizeof(DB_DATA_VALUE));
            var.sqldata = reinterpret_cast<char *>(&column.value);
        } else {
            var.sqltype = ZR_HT_INTEGER;
            var.sqllen = sizeof(int32_t);
            // Here the index is a level counted from 0, unlike the token positions: index 1 takes
            // idstack[1].
            var.sqldata = reinterpret_cast<char *>(&idstack[column.index]);
        }
        // Without an indicator no column is ever sent as null; a missing token goes in as an empty
        // or zero value.
        var.sqlind = nullptr;
    }
    // Built once per descriptor and then reused, since the column names do not change from line to
    // line.
    if (record->values == nullptr) {
        record->values = FEsalloc(values_text(*record).c_str());
        record->sqlda->sqln = static_cast<short>(record->count);
        record->sqlda->sqld = static_cast<short>(record->count);
    }
    return 0;
}

int32_t ZRCUidlInsertDetailLine(CURECORD *record, char *line, int32_t *idstack)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    if (const int32_t refused = ZRCUltdLineToDescriptor(record, line, idstack); refused != 0)
        return refused;
    // The call above sets these counts only when it builds the values text, so a descriptor that
    // already had its text gets them here.
    record->sqlda->sqln = static_cast<short>(record->count);
    record->sqlda->sqld = static_cast<short>(record->count);
    const std::string statement = std::string("INSERT INTO ") + record->table + record->values;
    int32_t error = 0;
    {
        // The scope covers only the prepare and the execution. The error is fetched before it
        // closes, so nothing done on closing can replace it.
        const fe::catalog::CatalogWriteScope writing;
        ZRsqInit(nullptr);
        ZRsqPrepare(0, kInsertStatement, nullptr, 0, statement.c_str());
        error = FEinqerr();
        // After a failed prepare nothing is executed, and the error of the prepare is what the
        // caller gets.
        if (error == 0) {
            ZRsqInit(nullptr);
            ZRsqExStmt(kInsertStatement, 1);
            ZRsqDaIn(0, record->sqlda);
            ZRsyncup(nullptr, 0);
            error = FEinqerr();
        }
    }
    // Only now, with the statement finished, may the decoded values go; this is reached whether or
    // not the insert succeeded.
    free_decoded(*record);
    return error;
}

void ZRCUpcaPrintCurecordArgv(FILE *file, CURECORD *record)
{
    // A prepared descriptor may still have had no line, so each case below also replaces a null
    // value with zero or an empty string.
    if (record->sqlda == nullptr) {
        SIfprintf(file, "The CURECORD at address %p has not been inited\n", static_cast<void *>(record));
        return;
    }
    SIfprintf(file, "CURECORD: # = %d, table = %s\n", record->count, record->table);
    SIfprintf(file, "\tinsert=%s\n", record->values != nullptr ? record->values : "");
    for (int32_t i = 0; i < record->count; ++i) {
        const CU_COLUMN &column = record->columns[i];
        const DB_DATA_VALUE &value = column.value;
        SIfprintf(file, "\tTlist[%d], source=%d, offset=%d, name=%s ", i, column.source, column.index,
                  column.name);
        switch (value.db_datatype) {
        case DB_INT_TYPE:
            SIfprintf(file, "integer: %d\n", value.db_data != nullptr ? *static_cast<const int32_t *>(value.db_data) : 0);
            break;
        case DB_FLT_TYPE:
            SIfprintf(file, "float: %f\n", value.db_data != nullptr ? *static_cast<const double *>(value.db_data) : 0.0);
            break;
        case DB_VCH_TYPE: {
            const char *data = static_cast<const char *>(value.db_data);
            // Skips the two count bytes: with a db_length of 5, three characters are printed from
            // data + 2. The precision is needed because the cell has no terminator.
            SIfprintf(file, "character: %.*s\n", data != nullptr ? value.db_length - 2 : 0, data != nullptr ? data + 2 : "");
            break;
        }
        default: {
            // These values still point into the last line given, even after its insert, so the
            // record should be printed while that line is held.
            const char *data = static_cast<const char *>(value.db_data);
            SIfprintf(file, "character: %.*s\n", data != nullptr ? value.db_length : 0, data != nullptr ? data : "");
            break;
        }
        }
    }
}

}  // extern "C"
