// The copy-out writers: each finds a named object in the catalogs (the
// user's own before the DBA's), writes its object line and then the rows
// of its own table and of its component tables as detail lines, in the
// column order of the record descriptors. An object's lines are gathered
// first and go into the file only when every character value in them can
// stand on a line.
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/er.h>
#include <portlayer/si.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/copyutil/copy_queries.h"
#include "catalog/copyutil/copyutil.h"
#include "embed_host_values.h"
#include "fe_catalog.h"
#include "fe_copyutil.h"
#include "fe_errors.h"
#include "fe_memory.h"
#include "fe_objects.h"

namespace fe::copyutil {

namespace {

using fe::objects::Ending;
using fe::objects::integer_value;
using fe::objects::Piece;
using fe::objects::string_value;

constexpr int32_t kApplicationClass = 2001;
constexpr int32_t kReportClass = 1501;
// Reports are looked up over the whole range from kReportClass to this class, both ends included.
constexpr int32_t kLastReportClass = 1511;
constexpr int32_t kFormClass = 1601;
constexpr int32_t kJoindefClass = 1002;
constexpr int32_t kVzknameClass = 2201;
constexpr int32_t kTypeNameSize = 96;
constexpr int32_t kGraphClass = 123;
constexpr uint32_t kEncodingBuffer = 4096;

// Prefers the message text, then the record-type name, then an empty string, so the error message
// never receives a null parameter.
const char *class_text(int32_t code)
{
    const char *text = ZRCUrtoRectypeToObjname(code);
    if (text == nullptr)
        text = ZRCUrtnRectypeToName(code);
    return text != nullptr ? text : "";
}

bool read_double(double &value)
{
    return ZRgetdomio(nullptr, 1, ZR_HT_FLOAT, sizeof value, &value) != 0;
}

// One value of a row read into the text a detail line shows, by the
// column's template: integers in decimal, floats with six digits after
// the point, character values with their trailing blanks cut.
bool read_value(const CU_COLUMN &column, int32_t width, std::string &text)
{
    switch (column.value.db_datatype) {
    case DB_INT_TYPE: {
        int32_t value = 0;
        if (!fe::objects::get_integer(value))
            return false;
        text = std::to_string(value);
        return true;
    }
    case DB_FLT_TYPE: {
        double value = 0;
        if (!read_double(value))
            return false;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%f", value);
        text = buffer;
        return true;
    }
    // Every type other than integer and float is fetched as text; the extra byte of the buffer
    // holds the terminator.
    default: {
        std::vector<char> buffer(static_cast<std::size_t>(width) + 1);
        if (!fe::objects::get_text(buffer.data(), width))
            return false;
        text = buffer.data();
        return true;
    }
    }
}

// "select c1, c2 from table" for the columns of the descriptor from
// `first` on that come from tokens.
std::string select_text(const CURECORD &record, int32_t first)
{
    std::string text = "select ";
    for (int32_t i = first; i < record.count; ++i)
        if (record.columns[i].source != CU_SRC_ID)
            text += std::string(i == first ? "" : ", ") + record.columns[i].name;
    return text + " from " + record.table;
}

// Writes one detail line: the leading values, then those of the current
// row for the descriptor's columns from `first` on. False when the row
// could not be read or a value was refused.
bool write_row(ObjectLines &lines, const CURECORD &record, int32_t first, const std::vector<std::string> &leading)
{
    // The line is built whole and written only after its last column, so a row that fails halfway
    // leaves no partial line in the stream.
    std::string line;
    for (const std::string &value : leading)
        line += "\t" + value;
    for (int32_t i = first; i < record.count; ++i) {
        const CU_COLUMN &column = record.columns[i];
        // These columns are not in the select list either; fetching one here would shift every
        // later value by one place.
        if (column.source == CU_SRC_ID)
            continue;
        std::string value;
        if (!read_value(column, fe::copyutil::column_width(record, i), value))
            return false;
        // Only character values are tested for TABs and newlines; a refusal is recorded in `lines`
        // and so condemns the whole object, not just this row.
        if (column.value.db_datatype == DB_CHR_TYPE && !lines.writable(value.c_str(), column.name))
            return false;
        line += "\t" + value;
    }
    SIfprintf(lines.stream(), "%s\n", line.c_str());
    return true;
}

// Runs the repeat query and writes a detail line for each of its rows;
// the error number of the query.
int32_t write_rows(ObjectLines &lines, const RepeatQuery &query, fe::objects::Pieces pieces, const CURECORD &record,
                   int32_t first = 0, const std::vector<std::string> &leading = {})
{
    fe::objects::run_repeat(query, pieces, Ending::rows);
    bool more = true;
    // `more` is tested first, so no further row is asked for once one has failed.
    while (more && ZRnextget() != 0)
        more = write_row(lines, record, first, leading);
    // A loop that ran out of rows is closed with ZRflush; one that was left early has to abandon
    // its remaining rows with ZRbreak.
    if (more)
        ZRflush(nullptr, 0);
    else
        ZRbreak();
    return FEinqerr();
}

// The object line of the class's object of the name and the rows `body`
// writes after it, gathered and then written.
template <class Body>
int32_t write_object(int32_t class_id, const char *name, int32_t quiet, FILE *file, Body body)
{
    ObjectLines lines(file, class_id, name);
    int32_t id = 0;
    const int32_t found = cu_writeobj(class_id, 0, name, lines.stream(), &id);
    // cu_writeobj receives only the stream, so a remark it refuses is not marked in `lines`, and
    // its status must be examined here.
    if (found != 0) {
        lines.finish(0);
        // An unwritable value is returned even in quiet mode; quiet turns every other lookup
        // failure, including "not found", into 0.
        if (found == E_CU0018_UNWRITABLE_VALUE)
            return found;
        return quiet != 0 ? 0 : found;
    }
    // The status of the body is passed through and does not hold the lines back; only a refusal
    // does that.
    return lines.finish(body(lines, id));
}

// The text stops at the equals sign because the caller supplies the id as the value of the same
// query piece.
std::string where_id(const CURECORD &record, int32_t first = 0)
{
    return select_text(record, first) + " where object_id=";
}

}  // namespace

// TAB and newline are the two characters at which cu_gettok ends a token, so a value holding
// either could not be read back whole. Null counts as fitting, since it is written as an empty
// field.
bool fits_line(const char *value) { return value == nullptr || std::strpbrk(value, "\t\n") == nullptr; }

ObjectLines::ObjectLines(FILE *file, int32_t class_id, const char *name)
    : file_(file), class_id_(class_id), name_(name != nullptr ? name : "")
{
    // Output is collected in memory so that a refusal can still discard it. If no memory stream
    // can be opened, the file itself becomes the stream and lines go straight out; stream_ ==
    // file_ marks that case in the other methods.
    stream_ = file != nullptr ? open_memstream(&buffer_, &size_) : nullptr;
    if (stream_ == nullptr)
        stream_ = file;
}

// Closes the memory stream when finish was not reached. The close must precede the free, since the
// stream still uses the buffer, and the buffer that open_memstream allocates belongs to the
// caller.
ObjectLines::~ObjectLines()
{
    if (stream_ != file_ && stream_ != nullptr)
        std::fclose(stream_);
    std::free(buffer_);
}

bool ObjectLines::writable(const char *value, const char *column)
{
    if (fits_line(value))
        return true;
    // Only the first refused value of an object is reported; later ones just keep the flag set.
    if (!refused_)
        ZRUGerr(E_CU0018_UNWRITABLE_VALUE, UG_ERR_ERROR, 3, class_text(class_id_), name_.c_str(), column);
    refused_ = true;
    return false;
}

// Call this once, after the last line: it moves the gathered text to the file, or drops it when a
// value was refused. A refusal takes precedence over the status passed in.
int32_t ObjectLines::finish(int32_t status)
{
    if (stream_ != file_ && stream_ != nullptr) {
        // open_memstream brings the buffer pointer and size up to date only on a flush or close,
        // so the close has to come before either is used.
        std::fclose(stream_);
        // Keeps the destructor from closing the stream a second time.
        stream_ = nullptr;
        if (!refused_ && size_ > 0)
            std::fwrite(buffer_, 1, size_, file_);
    }
    return refused_ ? E_CU0018_UNWRITABLE_VALUE : status;
}

}  // namespace fe::copyutil

using namespace fe::copyutil;

extern "C" {

// Returns 0 once the line is written, 1 when no object matches, and otherwise an error number.
// `id` is set only on success, so callers must not use it after any other result.
int32_t cu_writeobj(int32_t class_id, int32_t level, const char *name, FILE *file, int32_t *id)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    const UI_DBDATA &session = *ZRUIdbdata();
    // An application is accepted from any owner; every other class is looked for under the user
    // and the DBA.
    const char *pattern = class_id == kApplicationClass ? "%" : session.ui_user_folded;
    // For class 1501 the search covers 1501 to 1511; for any other class both bounds are the same.
    const int32_t upper = class_id == kReportClass ? kLastReportClass : class_id;
    // The sort direction is chosen so that the user's row comes before the DBA's. User "ann" with
    // DBA "dba" compares below zero and sorts ascending, giving ann first; user "zed" sorts
    // descending, giving zed first.
    const bool user_first = std::strcmp(pattern, session.ui_dba_folded) < 0;
    fe::objects::run_repeat(
        user_first ? kFindObjectUserFirst : kFindObjectDbaFirst,
        {{"select object_id, object_owner, short_remark, object_class from zr_objects where object_name=",
          string_value(name)},
         {"and object_class>=", integer_value(class_id)},
         {"and object_class<=", integer_value(upper)},
         {"and(object_owner like", string_value(pattern)},
         {"or object_owner=", string_value(session.ui_dba_folded)},
         {user_first ? ")order by object_owner ASC" : ")order by object_owner DESC"}},
        Ending::rows);
    // Zero stands for "nothing found", which is tested after the loop.
    int32_t found = 0;
    int32_t found_class = class_id;
    char owner[OO_NAME_SIZE + 1] = "";
    char short_remark[OO_SHORT_REMARK_SIZE + 1] = "";
    bool stopped = false;
    while (!stopped && ZRnextget() != 0) {
        int32_t row_id = 0;
        // Each fetch stands before `&& read` so that it runs even after an earlier one failed; the
        // other way round, short-circuiting would skip a column.
        bool read = fe::objects::get_integer(row_id);
        read = fe::objects::get_text(owner, OO_NAME_SIZE) && read;
        read = fe::objects::get_text(short_remark, OO_SHORT_REMARK_SIZE) && read;
        int32_t row_class = class_id;
        read = fe::objects::get_integer(row_class) && read;
        if (!read)
            continue;
        found = row_id;
        found_class = row_class;
        // An application takes the first readable row. Otherwise the loop stops at the user's own
        // row, and if there is none the last row read, such as the DBA's, remains as the choice.
        stopped = class_id == kApplicationClass || std::strcmp(owner, pattern) == 0;
    }
    if (stopped)
        ZRbreak();
    else
        ZRflush(nullptr, 0);
    if (const int32_t error = FEinqerr(); error != 0)
        return error;
    if (found == 0)
        return 1;
    // The long remark comes from a second query, which is run only after the first has been ended
    // by ZRbreak or ZRflush.
    char long_remark[OO_LONG_REMARK_SIZE + 1] = "";
    if (const int32_t error = ZRCUgtLongRemark(found, long_remark); error != 0)
        return error;
    // Both remarks are checked before anything is written, so a refusal here leaves no object line
    // behind.
    for (const auto &[value, column] : {std::pair{short_remark, "short_remark"}, {long_remark, "long_remark"}})
        if (!fits_line(value)) {
            ZRUGerr(E_CU0018_UNWRITABLE_VALUE, UG_ERR_ERROR, 3, class_text(class_id), name, column);
            return E_CU0018_UNWRITABLE_VALUE;
        }
    // A report of the range keeps its own class (a Listwright report stays
    // one when it is read back).
    if (const int32_t status = cu_wrobj(found_class, level, name, short_remark, long_remark, file); status != 0)
        return status;
    *id = found;
    return 0;
}

// The buffer needs OO_LONG_REMARK_SIZE + 1 bytes. It is emptied before anything can fail, so an
// object without a long remark gives an empty string and status 0.
int32_t ZRCUgtLongRemark(int32_t id, char *buffer)
{
    buffer[0] = '\0';
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    fe::objects::run_repeat(kLongRemark,
                            {{"select long_remark from zr_longremarks where object_id=", integer_value(id)}},
                            Ending::rows);
    bool read = false;
    // Stops at the first row that can be read; the rows after it are abandoned below.
    while (!read && ZRnextget() != 0)
        read = fe::objects::get_text(buffer, OO_LONG_REMARK_SIZE);
    if (read)
        ZRbreak();
    else
        ZRflush(nullptr, 0);
    return FEinqerr();
}

// Writes the form's own row, then a CU_FIELD line with the field rows, then a CU_TRIM line with
// the trim rows. The component lines appear even when their tables have no rows for the form.
int32_t ZRCUcfoCopyFormOut(char *name, char *, int32_t quiet, FILE *file)
{
    return write_object(kFormClass, name, quiet, file, [](ObjectLines &lines, int32_t id) {
        const std::string form = where_id(ZRCUforFOrmRecord);
        int32_t error = write_rows(lines, kFormRow, {{form.c_str(), integer_value(id)}}, ZRCUforFOrmRecord);
        // After a refusal `error` may still be 0; finish then replaces it with
        // E_CU0018_UNWRITABLE_VALUE.
        if (error != 0 || lines.refused())
            return error;
        cu_wrcomp(CU_FIELD, lines.stream());
        const std::string fields = where_id(ZRCUfirFIeldRecord);
        error = write_rows(lines, kFieldRows, {{fields.c_str(), integer_value(id)}}, ZRCUfirFIeldRecord);
        if (error != 0 || lines.refused())
            return error;
        cu_wrcomp(CU_TRIM, lines.stream());
        const std::string trim = where_id(ZRCUtrrTRimRecord);
        return write_rows(lines, kTrimRows, {{trim.c_str(), integer_value(id)}}, ZRCUtrrTRimRecord);
    });
}

// This object has a single table, so its detail lines follow the object line directly, with no
// component line between them.
int32_t ZRCUcjoCopyJoindefOut(char *name, char *, int32_t quiet, FILE *file)
{
    return write_object(kJoindefClass, name, quiet, file, [](ObjectLines &lines, int32_t id) {
        const std::string rows = where_id(ZRCUjdrJoinDefRecord);
        return write_rows(lines, kJoindefRows, {{rows.c_str(), integer_value(id)}}, ZRCUjdrJoinDefRecord);
    });
}

int32_t ZRCUcvoCopyVzknameOut(char *name, char *, int32_t quiet, FILE *file)
{
    return write_object(kVzknameClass, name, quiet, file, [](ObjectLines &lines, int32_t id) {
        const std::string rows = where_id(ZRCUvnrVzkNameRecord);
        return write_rows(lines, kVzknameRows, {{rows.c_str(), integer_value(id)}}, ZRCUvnrVzkNameRecord);
    });
}

// The lookup accepts each class of the report range, and the id it finds selects both the report
// row and the command rows.
int32_t ZRCUcroCopyReportOut(char *name, char *, int32_t quiet, FILE *file)
{
    return write_object(kReportClass, name, quiet, file, [](ObjectLines &lines, int32_t id) {
        const std::string report = where_id(ZRCUlwrListwrightRecord);
        const int32_t error =
            write_rows(lines, kReportRow, {{report.c_str(), integer_value(id)}}, ZRCUlwrListwrightRecord);
        if (error != 0 || lines.refused())
            return error;
        cu_wrcomp(CU_RCOMMANDS, lines.stream());
        const std::string commands = where_id(ZRCUrcrRCommandsRecord);
        return write_rows(lines, kReportCommands, {{commands.c_str(), integer_value(id)}}, ZRCUrcrRCommandsRecord);
    });
}

// Graphs are keyed by name and owner instead of an object id, so this writer does its own lookup
// and does not use write_object or cu_writeobj.
int32_t ZRCUcmoCopyMzwgraphOut(char *name, char *, int32_t quiet, FILE *file)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    // Works on a copy because the lower-casing is done in place and the caller's name must stay as
    // it was. The lower-cased name is used in the queries and in the output.
    std::string graph = name != nullptr ? name : "";
    fe::catalog::lower_case(graph.data());
    const UI_DBDATA &session = *ZRUIdbdata();
    const bool user_first = std::strcmp(session.ui_user_folded, session.ui_dba_folded) < 0;
    // The first row: its owner, then its ten integers.
    const std::string select = select_text(ZRCUmzrMZwRecord, 1) + " where graphid=";
    fe::objects::run_repeat(user_first ? kGraphUserFirst : kGraphDbaFirst,
                            {{select.c_str(), string_value(graph.c_str())},
                             {user_first ? "order by gowner ASC" : "order by gowner DESC"}},
                            Ending::rows);
    std::vector<std::string> values;
    bool found = false;
    if (ZRnextget() != 0) {
        found = true;
        // Starts at column 1, as the select does, because the graph name is already known. A value
        // that cannot be read clears `found`, so that row is treated as no graph at all.
        for (int32_t i = 1; i < ZRCUmzrMZwRecord.count && found; ++i) {
            values.emplace_back();
            found = read_value(ZRCUmzrMZwRecord.columns[i], fe::copyutil::column_width(ZRCUmzrMZwRecord, i), values.back());
        }
        // Only the first row in the chosen order is wanted, so the rest are abandoned even when
        // reading it failed.
        ZRbreak();
    } else {
        ZRflush(nullptr, 0);
    }
    // Query errors are returned before `quiet` is considered, so here quiet mode hides only a
    // missing graph.
    if (const int32_t error = FEinqerr(); error != 0)
        return error;
    if (!found)
        return quiet != 0 ? 0 : 1;
    // The select starts at column 1, so the first value is the owner; `found` guarantees that it
    // was read.
    const std::string owner = values.front();
    ObjectLines lines(file, CU_MZW, graph.c_str());
    // finish(0) turns the refusal into its error number and writes nothing.
    if (!lines.writable(owner.c_str(), "gowner"))
        return lines.finish(0);
    cu_wrmzw(CU_MZW, graph.c_str(), owner.c_str(), lines.stream());
    // Puts the name back in the place of column 0, so the detail line has the full column order:
    // name, owner, then the integers.
    std::string line = "\t" + graph;
    for (const std::string &value : values)
        line += "\t" + value;
    SIfprintf(lines.stream(), "%s\n", line.c_str());
    cu_wrcomp(CU_GCOMMANDS, lines.stream());
    // Starts at column 2 because name and owner are fixed by the where clause. write_rows is given
    // the same 2 and puts the two values in front of every row as its leading values.
    const std::string commands = select_text(ZRCUgcrGCommandsRecord, 2) + " where graphid=";
    const int32_t error = write_rows(lines, kGraphCommands,
                                     {{commands.c_str(), string_value(graph.c_str())},
                                      {"and gowner=", string_value(owner.c_str())}},
                                     ZRCUgcrGCommandsRecord, 2, {graph, owner});
    return lines.finish(error);
}

// Unlike the other writers it reads no rows itself: the object is asked to encode itself, and the
// captured text is handed to cu_encwrite.
int32_t ZRCUccoCopyChartixOut(char *name, char *, int32_t quiet, FILE *file)
{
    const auto id = static_cast<int32_t>(OOsnd(kGraphClass, _withName, reinterpret_cast<intptr_t>(name), 0, 0, 0, 0,
                                               0, 0, 0, 0, 0, 0, 0));
    // An id of 0 means no graph has this name; quiet mode passes over it without a message.
    if (id == 0) {
        if (quiet != 0)
            return 0;
        ZRUGerr(E_CU0009_NO_GRAPH, UG_ERR_ERROR, 1, name != nullptr ? name : "");
        return E_CU0009_NO_GRAPH;
    }
    // The object's encoded text goes into a buffer of the print sink.
    const FE_TAG tag = FEgettag();
    char *text = nullptr;
    Psetbuf(kEncodingBuffer, tag, &text);
    const intptr_t encoded = OOsnd(id, _encode, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // Printing is directed back to standard output whether or not the encoding worked; otherwise
    // later prints would still go to the buffer.
    Psetfile(stdout);
    // An encoding result of 0 gives status 1, and nothing is handed to cu_encwrite.
    const int32_t status = encoded != 0 ? cu_encwrite(name, CU_ENCGRAPH, kGraphClass, text, file) : 1;
    // Must follow cu_encwrite, which still reads the text held under this tag.
    ZRUGtagFree(tag);
    return status;
}

// Writes one object line at level 2 and one detail line for each member of the class, in
// class_order. A member with a value that does not fit is reported and left out while the others
// are still written, so the result covers the query only.
int32_t ZRCUclwCLassWrite(int32_t id, FILE *file)
{
    if (!fe::run_time_loaded())
        return E_UI0043_NO_RUN_TIME;
    // This is an inner join, so a member without a row in zr_longremarks is not returned.
    fe::objects::run_sql({{"select o.object_name, c.class_order, c.type_name, c.adf_type, c.adf_length, "
                           "c.adf_scale, o.short_remark, l.long_remark from zr_objects o, zr_kzpclasses c, "
                           "zr_longremarks l where c.class_id=",
                           integer_value(id)},
                          {"and l.object_id=c.catt_id and o.object_id=c.catt_id order by c.class_order asc"}},
                         Ending::rows);
    while (ZRnextget() != 0) {
        char name[OO_NAME_SIZE + 1] = "";
        char type_name[kTypeNameSize + 1] = "";
        char short_remark[OO_SHORT_REMARK_SIZE + 1] = "";
        char long_remark[OO_LONG_REMARK_SIZE + 1] = "";
        int32_t order = 0, type = 0, length = 0, scale = 0;
        // The fetches follow the order of the select list, and each one runs even when an earlier
        // one failed.
        bool read = fe::objects::get_text(name, OO_NAME_SIZE);
        read = fe::objects::get_integer(order) && read;
        read = fe::objects::get_text(type_name, kTypeNameSize) && read;
        read = fe::objects::get_integer(type) && read;
        read = fe::objects::get_integer(length) && read;
        read = fe::objects::get_integer(scale) && read;
        read = fe::objects::get_text(short_remark, OO_SHORT_REMARK_SIZE) && read;
        read = fe::objects::get_text(long_remark, OO_LONG_REMARK_SIZE) && read;
        if (!read)
            continue;
        // Each member gets its own ObjectLines, so a refusal drops the two lines of that member
        // and no others.
        ObjectLines lines(file, CU_RECMEM, name);
        // Checking stops at the first value that does not fit, and that column is the one named in
        // the message.
        if (lines.writable(short_remark, "short_remark") && lines.writable(long_remark, "long_remark") &&
            lines.writable(type_name, "type_name")) {
            cu_wrobj(CU_RECMEM, 2, name, short_remark, long_remark, lines.stream());
            // The order on the line differs from the select: the numeric type is written before
            // type_name, though it is fetched after it.
            SIfprintf(lines.stream(), "\t%d\t%ld\t%s\t%ld\t%ld\n", order, static_cast<long>(type), type_name,
                      static_cast<long>(length), static_cast<long>(scale));
        }
        lines.finish(0);
    }
    // The loop has no early exit, so the query is always read to its end and needs no ZRbreak.
    ZRflush(nullptr, 0);
    return FEinqerr();
}

}  // extern "C"
