// Dynamic SQL: statement texts the program builds at run time, executed at
// once or prepared under a name, executed later with values, and
// described into a descriptor area (SQLDA), whose entries also carry input
// values and output variables. The statements go through the ordinary
// statement cycle; the server keeps the prepared texts.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <strings.h>

#include "embed_protocol.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "eqsqlda.h"
#include "runtime_calls.h"

namespace {

constexpr int32_t kPrepareFlag = 1;     // the query modifier of PREPARE INTO and DESCRIBE
constexpr int32_t kNamesWanted = 1;     // `names` values
constexpr int32_t kKeepPointers = 2;
constexpr int32_t kProcedureParameters = 4;   // lq_proc_state while parameters are added
constexpr int32_t kHandlerRead = 1;     // ZRLQldh_LoDataHandler modes
constexpr int32_t kHandlerWrite = 2;
// The operand of sizeof is not evaluated, so no entry is built just to learn the size of the name
// field.
constexpr std::size_t kSqlNameSize = sizeof(ZRSQLVAR{}.sqlnamec);
constexpr char kSqldaId[] = "SQLDA   ";

bool statement_failed() { return (ZRlbqcb->lq_qflags & ZR_QF_FAILED) != 0; }

// Reports the error and marks the statement as failed. The mark is what makes ZRsqDaIn,
// ZRsq_RdDesc and ZRcsDaGet stop through statement_failed, so a report without it would let the
// statement go on.
void fail(int32_t generic, int32_t message, const char *argument = nullptr)
{
    ZRlocerr(generic, message, 0, argument != nullptr ? 1 : 0, argument);
    ZRlbqcb->lq_qflags |= ZR_QF_FAILED;
}

void add_text(const char *text) { ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, text); }

// A statement name or text, its trailing blanks cut.
void add_trimmed(const char *text)
{
    if (text == nullptr) {
        add_text(nullptr);
        return;
    }
    // The shortened view has no NUL at its new end, so the text goes out as counted characters:
    // "s1   " is written with length 2. A name of blanks only is written with length 0, and a null
    // pointer is passed on as null.
    std::string_view view(text);
    while (!view.empty() && view.back() == ' ')
        view.remove_suffix(1);
    ZRwritio(0, nullptr, 1, ZR_HT_CHAR, static_cast<int>(view.size()), view.data());
}

SQLDA *area(void *sqlda) { return static_cast<SQLDA *>(sqlda); }

// The entries of a descriptor area that are read or written.
int32_t entries_in_use(const SQLDA &sqlda)
{
    // sqln is the room the program provided and sqld the number of columns described, which may be
    // larger. With sqln 3 and sqld 5 only three entries are touched; a negative sqln counts as no
    // room.
    return std::min<int32_t>(std::max<int32_t>(sqlda.sqln, 0), sqlda.sqld);
}

// Checks an entry before its value moves: a nullable one without an
// indicator is reported (and moves without); one without data is reported
// and skipped (false).
bool entry_usable(const ZRSQLVAR &var, int32_t number)
{
    // Holds the text of the entry's number, counted from 1, and must outlive both reports that
    // point into it. An entry lacking indicator and data is reported twice.
    embed::IdText text(number);
    if (var.sqltype < 0 && var.sqlind == nullptr)
        ZRlocerr(ZR_GE_NEED_INDICATOR, E_LQ006B_NO_INDICATOR, 0, 1, text.get());
    if (var.sqldata == nullptr) {
        ZRlocerr(ZR_GE_BAD_STATEMENT, E_LQ006C_NO_DATA, 0, 1, text.get());
        return false;
    }
    return true;
}

// Hands each of the entries in use that can move a value to `move` with
// its host type (the sign dropped) and length; the count of entries in use.
template <class Move>
int each_entry(const SQLDA &sqlda, Move move)
{
    const int32_t count = entries_in_use(sqlda);
    for (int32_t i = 0; i < count; ++i) {
        const ZRSQLVAR &var = sqlda.sqlvar[i];
        if (entry_usable(var, i + 1))
            move(var, std::abs(var.sqltype), static_cast<int32_t>(var.sqllen));
    }
    // Skipped entries are included: with three in use and the second without data, `move` runs
    // twice and the result is 3.
    return count;
}

// A negative type is the mark of a nullable entry. For other types sqlind is not consulted, so the
// program may leave it unset.
short *indicator_of(const ZRSQLVAR &var) { return var.sqltype < 0 ? var.sqlind : nullptr; }

// The value of these types starts with a two-byte length that sqllen does not include. ZRsqDaIn
// and ZRcsDaGet therefore add 2, so a varchar of 20 is passed with length 22.
bool varying(int32_t type) { return type == ZR_HT_VARCHAR || type == ZR_HT_VARBYTE; }

void run_handler(int32_t mode, const ZRSQLVAR &var)
{
    // For a handler entry sqldata points to a record with a function and its argument, not to a
    // value, so it must not reach the ordinary value routines.
    const auto *record = reinterpret_cast<const ZRSQLHANDLER *>(var.sqldata);
    ZRLQldh_LoDataHandler(mode, indicator_of(var), record->sqlhdlr, record->sqlarg);
}

}  // namespace

extern "C" {

int ZRsqExImmed(const char *text)
{
    // Without this flag the text is wrapped in an execute immediate statement. With it the text is
    // itself the query whose rows are read, so it has to be a select.
    if ((ZRlbqcb->lq_flags & ZR_SF_EXEC_SELECT) == 0) {
        add_text("execute immediate ");
        ZRwritio(1, nullptr, 1, ZR_HT_CSTRING, 0, text);
        return 0;
    }
    const char *word = text != nullptr ? text : "";
    // Only the check skips leading parentheses and blanks: "((SELECT a" passes, in either case of
    // letters, and the text is still written from its very beginning. A null text is checked as an
    // empty one and refused.
    while (*word == '(' || *word == ' ')
        ++word;
    if (strncasecmp(word, "select", 6) != 0) {
        fail(ZR_GE_BAD_STATEMENT, E_LQ006F_NOT_SELECT);
        return 0;
    }
    ZRwritio(1, nullptr, 1, ZR_HT_CSTRING, 0, text);
    return 0;
}

int ZRsqExStmt(const char *name, int using_descriptor)
{
    if (name != nullptr) {
        add_text("execute ");
        add_trimmed(name);
    }
    if (using_descriptor != 0) {
        add_text(" using ");
        // Remembers that the word is already written; ZRsqDaIn tests this bit and would otherwise
        // add a second " using ".
        ZRlbqcb->lq_qflags |= ZR_QF_USING;
    }
    return 0;
}

int ZRsqDaIn(int fixed_char, SQLDA *sqlda)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    if (statement_failed())
        return 0;
    if (sqlda == nullptr) {
        fail(ZR_GE_BAD_STATEMENT, E_LQ006E_NO_DESCRIPTOR);
        return 0;
    }
    // Leaves before " using " is written, since the word with no value after it would spoil the
    // statement.
    if (sqlda->sqld < 1)
        return 0;
    const bool procedure = (block.lq_proc_state & kProcedureParameters) != 0;
    // Procedure parameters are passed by name and take no using clause. Otherwise the word is
    // written once, however many descriptor areas follow.
    if (!procedure && (block.lq_qflags & ZR_QF_USING) == 0) {
        add_text(" using ");
        ZRlbqcb->lq_qflags |= ZR_QF_USING;
    }
    return each_entry(*sqlda, [&](const ZRSQLVAR &var, int32_t type, int32_t length) {
        // fixed_char settles how character data is read: 1 takes exactly sqllen characters,
        // anything else takes a C string, whose length is given as 0.
        if (type == ZR_HT_CHAR || type == ZR_HT_CSTRING) {
            type = fixed_char == 1 ? ZR_HT_CHAR : ZR_HT_CSTRING;
            length = fixed_char == 1 ? var.sqllen : 0;
        } else if (varying(type)) {
            length += 2;
        }
        if (procedure) {
            // The name is counted, not NUL-terminated, so its length is checked against the field
            // before it is copied. A length outside that range gives an empty name.
            const bool named = var.sqlnamel >= 1 && var.sqlnamel <= static_cast<short>(kSqlNameSize);
            const std::string name = named ? std::string(var.sqlnamec, var.sqlnamel) : std::string();
            ZRLQprvProcValio(name.c_str(), 0, indicator_of(var), 1, type, length, var.sqldata);
        } else if (type == ZR_HT_HANDLER) {
            run_handler(kHandlerWrite, var);
        } else {
            ZRputdomio(indicator_of(var), 1, type, length, var.sqldata);
        }
    });
}

int ZRsqPrepare(int fixed_char, const char *name, void *sqlda, int names, const char *text)
{
    // With a descriptor the query is started here, because its description must be read back
    // before it ends; if it cannot start, nothing is written. Without one, ZRsyncup completes the
    // statement below.
    if (sqlda != nullptr && ZRqry_start(GCA_QUERY, kPrepareFlag, 0, "prepare") != 0)
        return 0;
    add_text("prepare ");
    add_trimmed(name);
    if (sqlda != nullptr) {
        add_text(" into zrsqlda");
        if (names == kNamesWanted)
            add_text(" using names");
    }
    add_text(" from ");
    add_trimmed(text);
    if (sqlda != nullptr)
        ZRsq_RdDesc(fixed_char, names == kKeepPointers, area(sqlda));
    else
        ZRsyncup(nullptr, 0);
    return 0;
}

int ZRsqDescribe(int fixed_char, const char *name, void *sqlda, int names)
{
    if (ZRqry_start(GCA_QUERY, kPrepareFlag, 0, "describe") != 0)
        return 0;
    add_text("describe ");
    add_trimmed(name);
    if (names == kNamesWanted)
        add_text(" using names");
    if (sqlda == nullptr) {
        fail(ZR_GE_BAD_STATEMENT, E_LQ006E_NO_DESCRIPTOR);
        // The query has already been started, so it must be brought to an end even though there is
        // nowhere to put a description.
        ZRsyncup(nullptr, 0);
        return 0;
    }
    ZRsq_RdDesc(fixed_char, names == kKeepPointers, area(sqlda));
    return 0;
}

void ZRsq_RdDesc(int fixed_char, int keep_pointers, SQLDA *sqlda)
{
    ZR_LBQ_SESSION &block = *ZRlbqcb;
    std::memcpy(sqlda->sqldaid, kSqldaId, sizeof sqlda->sqldaid);
    // The size follows from the room in the area, not from the number of columns, which is not
    // known yet.
    sqlda->sqldabc = ZRSQLDA_SIZE(std::max<short>(sqlda->sqln, 0));
    ZRqry_send();
    // The failure mark is tested first, so no reply is awaited for a failed statement. The general
    // message is added only when no error is recorded, which keeps a more precise one. From here
    // on each way out passes through ZRqry_end.
    if (statement_failed() || ZRqry_read(GCA_TDESCR) != 0 || block.lq_error.err_number != 0) {
        if (block.lq_error.err_number == 0)
            ZRlocerr(ZR_GE_STATE, E_LQ006D_NO_DESCRIPTION, 0, 0);
        block.lq_qflags |= ZR_QF_FAILED;
        ZRqry_end();
        return;
    }
    ZR_LBQ_RDESC &rd = block.lq_rdesc;
    if (ZRrdDescribe(GCA_TDESCR, &rd) != 0) {
        fail(ZR_GE_STATE, E_LQ006D_NO_DESCRIPTION);
        ZRqry_end();
        return;
    }
    sqlda->sqld = 0;
    const bool named = (rd.rd_flags & ZR_RD_NAMES) != 0 && rd.rd_names != nullptr;
    ZR_TUPLE_COLUMN *columns = rd.rd_count > 0 ? embed::tuple_columns(rd.rd_tuple) : nullptr;
    for (int32_t i = 0; i < rd.rd_count; ++i) {
        std::string name;
        if (named) {
            const ZR_COLUMN_NAME &column_name = rd.rd_names[i];
            // The length comes with the description, so it is kept between 0 and the size of the
            // name field before that many characters are copied.
            name.assign(column_name.cn_name,
                        static_cast<std::size_t>(std::clamp<int16_t>(column_name.cn_length, 0, ZR_COLUMN_NAME_MAX)));
        }
        if (ZRsqdSetSqlvar(fixed_char, sqlda, keep_pointers, name.c_str(), &columns[i].tc_value) == 0) {
            // When a column is not taken, the loop stops but sqld still gets the full column
            // count. A program that gave room for 3 of 5 columns can see that it needs 5, and
            // entries_in_use keeps later calls within the room.
            sqlda->sqld = static_cast<short>(rd.rd_count);
            break;
        }
    }
    ZRqry_end();
}

int ZRcsDaGet(int fixed_char, SQLDA *sqlda)
{
    if (statement_failed())
        return 0;
    if (sqlda == nullptr) {
        fail(ZR_GE_BAD_STATEMENT, E_LQ006E_NO_DESCRIPTOR);
        return 0;
    }
    // The flag that ZRsqExImmed tests also chooses the source of the values here: the rows of an
    // immediate select, or else the cursor routine.
    const bool immediate = (ZRlbqcb->lq_flags & ZR_SF_EXEC_SELECT) != 0;
    return each_entry(*sqlda, [&](const ZRSQLVAR &var, int32_t type, int32_t length) {
        // Character entries change type only where fixed_char asks for the other kind, and unlike
        // in ZRsqDaIn they keep sqllen, which here tells how much room the variable has.
        if (type == ZR_HT_CSTRING && fixed_char == 1)
            type = ZR_HT_CHAR;
        else if (type == ZR_HT_CHAR && fixed_char == 0)
            type = ZR_HT_CSTRING;
        else if (varying(type))
            length += 2;
        if (type == ZR_HT_HANDLER)
            run_handler(kHandlerRead, var);
        else if (immediate)
            ZRgetdomio(indicator_of(var), 1, type, length, var.sqldata);
        else
            ZRcsGetio(indicator_of(var), 1, type, length, var.sqldata);
    });
}

}  // extern "C"
