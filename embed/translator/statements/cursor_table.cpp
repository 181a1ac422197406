// The cursor table of the current input file: a list of cursor records,
// newest first, with the current cursor and the statement-error flag that
// silences the rest of a statement whose cursor is unknown or errored. A
// declaration's SELECT code is collected through an output record of the
// table into the cursor's string pool; OPEN replays it. Records and their
// texts come from the portability layer's memory and are freed per file.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include <portlayer/me.h>
#include <portlayer/si.h>
#include <portlayer/st.h>

#include "codegen/arguments.h"
#include "codegen/codegen.h"
#include "codegen/statement_modes.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "pools.h"
#include "statements/cursor_table.h"
#include "statements/records.h"

namespace {

constexpr int32_t kQueryBlock = 400;
constexpr char kPlaceholder[] = "??ZR";
constexpr int32_t kPlainColumn = 0x1f;   // the column bits that tell a plain column
constexpr uint32_t kReplaceChecked = ECS_UPDMODE | ECS_WHERE | ECS_DYNAMIC;

// A bit and its dump name.
struct NAMED_BIT {
    uint32_t bit;
    const char *name;
};

constexpr NAMED_BIT kCursorFlags[] = {
    {ECS_ERROR, "ERROR"},       {ECS_REPEAT, "REPEAT"},     {ECS_DIRECT, "DIRECT"},
    {ECS_DEFERRED, "DEFERRED"}, {ECS_UPDATE, "UPDATE"},     {ECS_READONLY, "READONLY"},
    {ECS_UNIQUE, "UNIQUE"},     {ECS_SORT, "SORT"},         {ECS_WHERE, "WHERE"},
    {ECS_UPDVAR, "UPDVAR"},     {ECS_UPDLIST, "UPDLIST"},   {ECS_DYNAMIC, "DYNAMIC"},
    {ECS_UNION, "UNION"},       {ECS_GROUP_BY, "GROUP_BY"}, {ECS_HAVING, "HAVING"},
    {ECS_FUNCTION, "FUNCTION"},
};

constexpr NAMED_BIT kColumnFlags[] = {
    {ECS_C_EXISTS, "EXISTS"}, {ECS_C_EXPR, "EXPR"},         {ECS_C_UPDATE, "UPDATE"},
    {ECS_C_MANY, "MANY"},     {ECS_C_CONSTANT, "CONSTANT"}, {ECS_C_ISWILD, "ISWILD"},
};

// The clauses that make a cursor read-only, in the order of preference for
// the message that names one.
constexpr NAMED_BIT kClauseWords[] = {
    {ECS_UNIQUE, "DISTINCT"}, {ECS_SORT, "ORDER BY"}, {ECS_UNION, "UNION"},
    {ECS_GROUP_BY, "GROUP BY"}, {ECS_HAVING, "HAVING"},
};

constexpr const char *kTypeNames[] = {"EMPTY", "NONE", "NUMERIC", "CHAR", "UNDEF"};

// What the table's output record does with the characters it is given.
enum class Collecting { Off, Query, Discard };

void collect(char c);

// The table state: the cursors, the current one, the statement-error flag,
// the collecting output record, the record it replaced, and whether a
// collection's start (its output switch and raised indentation) is still
// to be ended. The record keeps its callback for the run: a repeat query
// may switch back to it after the collection ended.
struct ECS_STATE {
    ECS_CURSOR *ecs_cursors = nullptr;
    std::unordered_map<std::string, ECS_CURSOR *> by_name;   // the cursors by folded name
    ECS_CURSOR *current = nullptr;
    bool stmt_error = false;
    OUT_DESC out{collect, 0, 0};
    OUT_DESC *saved = nullptr;
    Collecting collecting = Collecting::Off;
    bool active = false;
};
ECS_STATE ecs;

// A zeroed block; a failure is fatal.
void *ecs_malloc(std::size_t size)
{
    void *block = ZRMEreqmem(0, static_cast<uint32_t>(size), 1, nullptr);
    if (block == nullptr)
        er_no_memory(size, "ecs_malloc()");
    return block;
}

template <class T>
T *ecs_new(std::size_t count = 1)
{
    return static_cast<T *>(ecs_malloc(sizeof(T) * count));
}

char *ecs_text(std::string_view text)
{
    char *copy = ecs_new<char>(text.size() + 1);
    std::memcpy(copy, text.data(), text.size());
    return copy;
}

// A string pool's blocks after the first were requested one by one; the
// first lives inside the table's own block.
void free_pool(STR_TABLE *pool)
{
    if (pool == nullptr)
        return;
    for (STR_BLOCK *block = pool->s_first.s_next; block != nullptr;) {
        STR_BLOCK *next = block->s_next;
        MEfree(block);
        block = next;
    }
    MEfree(pool);
}

void free_types(ECS_TYPE *type)
{
    while (type != nullptr) {
        ECS_TYPE *next = type->next;
        MEfree(type);
        type = next;
    }
}

void free_cursor(ECS_CURSOR *cursor)
{
    for (ECS_TABLE *table = cursor->tables; table != nullptr;) {
        ECS_TABLE *next = table->next;
        MEfree(table->text);
        MEfree(table);
        table = next;
    }
    for (ECS_COLUMN *column = cursor->columns; column != nullptr;) {
        ECS_COLUMN *next = column->next;
        MEfree(column->text);
        MEfree(column);
        column = next;
    }
    free_types(cursor->temptypes);
    if (cursor->types != nullptr)
        MEfree(cursor->types);
    free_pool(cursor->query);
    MEfree(cursor->name);
    MEfree(cursor);
}

ECS_CURSOR *find(const char *name)
{
    const auto found = ecs.by_name.find(sc_folded(name));
    return found != ecs.by_name.end() ? found->second : nullptr;
}

// The cursor of `name`, made current, or the current cursor for a null
// name; null (reported) when there is none.
ECS_CURSOR *ecs_lookup(const char *name)
{
    if (name == nullptr) {
        if (ecs.current == nullptr && !ecs.stmt_error)
            er_write(E_EQ0399_NO_CURRENT, EQ_ERROR, 0);
        return ecs.current;
    }
    if (name[0] == '\0') {
        er_write(E_EQ0420_EMPTY_NAME, EQ_ERROR, 0);
        ecs.current = nullptr;
        return nullptr;
    }
    ecs.current = find(name);
    if (ecs.current == nullptr)
        er_write(E_EQ0398_NOT_DECLARED, EQ_ERROR, 1, name);
    return ecs.current;
}

// A later step of the statement: nothing while the statement-error flag
// is set.
ECS_CURSOR *step_cursor(const char *name)
{
    return ecs.stmt_error ? nullptr : ecs_lookup(name);
}

// The first step of a cursor statement: the flag is cleared and set again
// when the cursor is unknown.
ECS_CURSOR *statement_cursor(const char *name)
{
    ecs.stmt_error = false;
    ECS_CURSOR *cursor = ecs_lookup(name);
    ecs.stmt_error = cursor == nullptr;
    return cursor;
}

// A cursor declared by a variable is named by a variable, one declared by
// a constant by a constant.
void check_variable(const ECS_CURSOR &cursor, int32_t isvar)
{
    if ((cursor.Sym != nullptr) != (isvar != 0))
        er_write(E_EQ0428_NAME_FORM, EQ_ERROR, 1, cursor.name);
}

// The statement's cursor when it can be used: known, without a declaration
// error (the statement is marked failed otherwise) and named in its
// declaration's form; null when it cannot.
ECS_CURSOR *usable_cursor(const char *name, int32_t isvar)
{
    ECS_CURSOR *cursor = statement_cursor(name);
    if (cursor == nullptr)
        return nullptr;
    if ((cursor->Flags & ECS_ERROR) != 0) {
        ecs.stmt_error = true;
        return nullptr;
    }
    check_variable(*cursor, isvar);
    return cursor;
}

// The identification arguments of the current cursor: its variable or its
// Name, then the two ids; a null string and 0, 0 without a cursor.
void push_id()
{
    const ECS_CURSOR *cursor = ecs.current;
    if (cursor == nullptr) {
        arg_str_add(ARG_CHAR, nullptr);
        arg_int_add(0);
        arg_int_add(0);
        return;
    }
    if (cursor->Sym != nullptr)
        arg_var_add(cursor->Sym, cursor->name);
    else
        arg_str_add(ARG_CHAR, cursor->id.edb_name);
    arg_int_add(cursor->id.edb_num1);
    arg_int_add(cursor->id.edb_num2);
}

void call_with_id(int32_t call)
{
    arg_sub_start();
    push_id();
    gen_call(call);
}

void read_only_mode(int32_t mode)
{
    arg_sub_start();
    arg_int_add(mode);
    arg_str_add(ARG_CHAR, nullptr);
    gen_call(ZRCSRDO);
}

void push_indicator(const char *indtext, SYM *indsym)
{
    if (indtext != nullptr)
        arg_var_add(indsym, indtext);
    else
        arg_int_add(0);
}

// The table's output callback: the character joins the current cursor's
// query, or is dropped for an errored declaration. Without a cursor to
// take it the output goes back to the record of before, with one report.
void collect(char c)
{
    if (ecs.collecting == Collecting::Discard)
        return;
    if (ecs.collecting == Collecting::Query && ecs.current != nullptr && ecs.current->query != nullptr) {
        str_chadd(ecs.current->query, c);
        return;
    }
    OUT_DESC *back = ecs.saved != nullptr ? ecs.saved : &out_default;
    if (out_cur == &ecs.out) {
        er_write(E_EQ0399_NO_CURRENT, EQ_ERROR, 0);
        out_switch(back);
    }
    back->o_charout(c);
    back->o_col = c == '\n' ? 0 : back->o_col + 1;
    back->o_lastch = c;
}

// Ends a collection's start: the output of before and its indentation.
void stop_collecting()
{
    if (!ecs.active)
        return;
    gen_indent(-1);
    out_switch(ecs.saved);
    ecs.active = false;
}

int16_t value_type(int32_t hosttype)
{
    switch (hosttype) {
    case T_NONE:
        return ECS_T_NONE;
    case T_PACKED:
    case T_BYTE:
    case T_INT:
    case T_FLOAT:
        return ECS_T_NUMERIC;
    case T_VARCHAR:
    case T_CHAR:
        return ECS_T_CHAR;
    case T_DATAHANDLER:
        return ECS_T_HANDLER;
    default:
        return ECS_T_UNDEF;
    }
}

// The last component of a qualified column name (a dot inside a delimited
// identifier does not count).
std::string_view last_component(std::string_view column)
{
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < column.size(); ++i) {
        if (column[i] == '"')
            quoted = !quoted;
        else if (column[i] == '.' && !quoted)
            start = i + 1;
    }
    return column.substr(start);
}

// The wild entry, or the plain entry of the name (case-blind).
ECS_COLUMN *find_column(const ECS_CURSOR &cursor, const std::string &text, bool wild)
{
    for (ECS_COLUMN *column = cursor.columns; column != nullptr; column = column->next) {
        const bool is_wild = (column->flags & ECS_C_ISWILD) != 0;
        if (wild ? is_wild : !is_wild && same_word(column->text, text.c_str()))
            return column;
    }
    return nullptr;
}

// The first FETCH's types, newest first, in target order.
void fix_types(ECS_CURSOR &cursor)
{
    int32_t count = 0;
    for (const ECS_TYPE *type = cursor.temptypes; type != nullptr; type = type->next)
        ++count;
    cursor.types = ecs_new<int16_t>(static_cast<std::size_t>(count));
    int32_t at = count;
    for (const ECS_TYPE *type = cursor.temptypes; type != nullptr; type = type->next)
        cursor.types[--at] = type->type;
    cursor.NumVals = count;
    free_types(cursor.temptypes);
    cursor.temptypes = nullptr;
}

void write_target(const char *text, SYM *sym, int16_t type, const char *indtext, SYM *indsym,
                  const char *argtext)
{
    if (type != ECS_T_HANDLER) {
        arg_sub_start();
        push_indicator(indtext, indsym);
        arg_var_add(sym, text);
        gen_call(ZRCSGETIO);
        return;
    }
    const bool blank_pad = (eq->eq_flags & EQ_BLANK_PAD) != 0;
    if (blank_pad)
        sqmods(SQ_BLANK_PAD_OFF);
    arg_sub_start();
    arg_int_add(1);
    push_indicator(indtext, indsym);
    arg_str_add(ARG_RAW, text);
    arg_str_add(ARG_RAW, argtext);
    gen_call(ZRLQLDH_LODATAHANDLER);
    if (blank_pad)
        sqmods(SQ_BLANK_PAD_ON);
}

std::string bit_names(uint32_t flags, const NAMED_BIT *table, std::size_t count)
{
    std::string names;
    for (std::size_t i = 0; i < count; ++i) {
        if ((flags & table[i].bit) == 0)
            continue;
        if (!names.empty())
            names += ',';
        names += table[i].name;
    }
    return names.empty() ? "NONE" : names;
}

template <std::size_t N>
std::string bit_names(uint32_t flags, const NAMED_BIT (&table)[N])
{
    return bit_names(flags, table, N);
}

std::string type_name(int16_t type)
{
    return type >= 0 && type <= ECS_T_UNDEF ? kTypeNames[type] : std::to_string(type);
}

const char *clause_word(uint32_t flags)
{
    for (const NAMED_BIT &clause : kClauseWords)
        if ((flags & clause.bit) != 0)
            return clause.name;
    return "UNKNOWN";
}

}  // namespace

void ecs_declcsr(const char *name, SYM *sym)
{
    ecs.stmt_error = true;
    const bool missing = name == nullptr || name[0] == '\0';
    if (missing) {
        er_write(E_EQ0397_NO_NAME, EQ_ERROR, 0);
        name = kPlaceholder;
    }
    if (ECS_CURSOR *declared = find(name); declared != nullptr) {
        er_write(E_EQ0402_TWICE, EQ_ERROR, 1, name);
        declared->Flags |= ECS_ERROR;
        ecs.current = declared;
        return;
    }
    auto *cursor = ecs_new<ECS_CURSOR>();
    cursor->name = ecs_text(name);
    if (sym != nullptr && !missing) {
        STlcopy(name, cursor->id.edb_name, EDB_NAME_MAX);
        cursor->Sym = sym;
    } else {
        edb_unique(&cursor->id, name);
    }
    if (missing)
        cursor->Flags = ECS_ERROR;
    cursor->next = ecs.ecs_cursors;
    ecs.ecs_cursors = cursor;
    ecs.by_name.emplace(sc_folded(cursor->name), cursor);
    ecs.current = cursor;
    ecs.stmt_error = false;
}

void ecs_query(const char *name, int32_t step)
{
    if (step == 1) {
        stop_collecting();
        return;
    }
    if (step == 2) {
        stop_collecting();
        if (out_cur == &ecs.out)
            out_switch(ecs.saved);
        ecs.saved = nullptr;
        ecs.current = nullptr;
        ecs.collecting = Collecting::Off;
        return;
    }
    if (step != 0)
        return;
    Collecting mode = Collecting::Discard;
    if (!ecs.stmt_error) {
        ECS_CURSOR *cursor = ecs_lookup(name);
        if (cursor == nullptr)
            return;
        if ((cursor->Flags & ECS_ERROR) == 0) {
            if (cursor->query != nullptr)
                return;
            cursor->query = str_new(kQueryBlock);
            mode = Collecting::Query;
        }
    }
    stop_collecting();
    if (out_cur == &ecs.out)
        out_switch(ecs.saved);
    ecs.collecting = mode;
    out_init_state(&ecs.out, collect);
    ecs.saved = out_switch(&ecs.out);
    gen_indent(1);
    ecs.active = true;
}

void ecs_addtable(const char *name, const char *table)
{
    ECS_CURSOR *cursor = step_cursor(name);
    if (cursor == nullptr)
        return;
    if (table == nullptr) {
        er_write(E_EQ0401_NULL_PART, EQ_ERROR, 1, cursor->name);
        return;
    }
    ECS_TABLE **link = &cursor->tables;
    for (; *link != nullptr; link = &(*link)->next)
        if (same_word((*link)->text, table))
            return;
    auto *entry = ecs_new<ECS_TABLE>();
    entry->text = ecs_text(table);
    *link = entry;
    ++cursor->NumTables;
}

int32_t ecs_addcolumn(const char *name, const char *column, int32_t request)
{
    ECS_CURSOR *cursor = step_cursor(name);
    if (cursor == nullptr)
        return 0;
    if (column == nullptr) {
        er_write(E_EQ0401_NULL_PART, EQ_ERROR, 1, cursor->name);
        return 0;
    }
    const bool wild = (request & ECS_C_ISWILD) != 0;
    const std::string text(wild ? std::string_view(column) : last_component(column));
    const int32_t bits = request & ~(ECS_C_MARK | ECS_C_ADD);
    ECS_COLUMN *found = find_column(*cursor, text, wild);
    if (found != nullptr) {
        const int32_t old = found->flags;
        if ((request & (ECS_C_MARK | ECS_C_ADD)) != 0)
            found->flags |= bits;
        if ((request & ECS_C_ADD) != 0 && (found->flags & ECS_C_ISWILD) == 0)
            found->flags |= ECS_C_MANY;
        return old;
    }
    if ((request & ECS_C_ADD) != 0) {
        auto *entry = ecs_new<ECS_COLUMN>();
        entry->text = ecs_text(text);
        entry->flags = bits | ECS_C_EXISTS;
        ECS_COLUMN **link = &cursor->columns;
        while (*link != nullptr)
            link = &(*link)->next;
        *link = entry;
    }
    return 0;
}

void ecs_setflags(const char *name, uint32_t flags)
{
    ECS_CURSOR *cursor = step_cursor(name);
    if (cursor == nullptr)
        return;
    const bool quiet = (flags & ECS_WHERE) != 0;
    if ((flags & ECS_UPDMODE) != 0) {
        int32_t message = 0;
        const char *clause = nullptr;
        if (cursor->NumTables > 1) {
            message = E_EQ0407_UPDATE_TABLES;
        } else if ((cursor->Flags & ECS_RDONLY) != 0) {
            if ((cursor->Flags & ECS_FUNCTION) != 0) {
                message = E_EQ0410_UPDATE_AGGREGATE;
            } else {
                message = E_EQ0408_UPDATE_CLAUSE;
                clause = clause_word(cursor->Flags);
            }
        } else if ((cursor->Flags & ECS_REPEAT) != 0) {
            message = E_EQ0426_REPEAT_UPDATE;
        }
        if (message != 0) {
            flags &= ~ECS_UPDMODE;
            if (!quiet)
                er_write(message, EQ_ERROR, clause != nullptr ? 2 : 1, cursor->name, clause);
        }
    }
    cursor->Flags |= flags;
}

void ecs_declend(const char *name)
{
    ECS_CURSOR *cursor = step_cursor(name);
    if (cursor == nullptr)
        return;
    const bool every_plain = (cursor->Flags & ECS_UPDVAR) != 0;
    cursor->Flags = (cursor->Flags & ~ECS_UPDVAR) | ECS_UPDLIST;
    int32_t updatable = 0;
    for (ECS_COLUMN *column = cursor->columns; column != nullptr; column = column->next) {
        if (every_plain && (column->flags & kPlainColumn) == ECS_C_EXISTS)
            column->flags |= ECS_C_UPDATE;
        if ((column->flags & ECS_C_UPDATE) != 0)
            ++updatable;
    }
    cursor->NumUpdCols = updatable;
}

void ecs_open(const char *name, const char *forword, int32_t isvar)
{
    ECS_CURSOR *cursor = statement_cursor(name);
    if (cursor == nullptr)
        return;
    check_variable(*cursor, isvar);
    if (cursor->query == nullptr)
        return;
    const bool repeat = (cursor->Flags & ECS_REPEAT) != 0;
    if (!repeat)
        call_with_id(ZRCSOPEN);
    else if (forword != nullptr)
        read_only_mode(1);
    if ((cursor->Flags & ECS_ERROR) == 0)
        str_replay_text(cursor->query, nullptr, out_emit);
    if (!repeat && forword != nullptr) {
        db_op(forword);
        db_flush();
    }
    if (repeat && forword != nullptr)
        read_only_mode(0);
}

void ecs_openend(const char *name)
{
    ECS_CURSOR *cursor = step_cursor(name);
    if (cursor == nullptr) {
        ecs.stmt_error = true;
        return;
    }
    if ((cursor->Flags & ECS_REPEAT) == 0)
        call_with_id(ZRCSQUERY);
}

void ecs_fetch(const char *name, int32_t isvar)
{
    ECS_CURSOR *cursor = usable_cursor(name, isvar);
    if (cursor == nullptr)
        return;
    cursor->NumFetched = 0;
    if (cursor->NumVals == 0 && cursor->temptypes != nullptr)
        fix_types(*cursor);
    arg_sub_start();
    push_id();
    gen_if(0, ZRCSRETRIEVE, C_NOTEQ, 0);
}

void ecs_get(const char *text, SYM *sym, int32_t hosttype, const char *indtext, SYM *indsym,
             const char *argtext)
{
    ECS_CURSOR *cursor = step_cursor(nullptr);
    if (cursor == nullptr)
        return;
    const int16_t type = value_type(hosttype);
    const bool first_fetch = cursor->NumVals == 0;
    if (first_fetch) {
        auto *entry = ecs_new<ECS_TYPE>();
        entry->type = type;
        entry->next = cursor->temptypes;
        cursor->temptypes = entry;
    } else if (cursor->NumFetched >= cursor->NumVals) {
        if ((cursor->Flags & ECS_ERROR) == 0)
            er_write(E_EQ0421_TOO_MANY, EQ_ERROR, 1, cursor->name);
        return;
    }
    write_target(text, sym, type, indtext, indsym, argtext);
    if (first_fetch)
        return;
    int16_t &expected = cursor->types[cursor->NumFetched++];
    if (expected == ECS_T_EMPTY)
        expected = type;
    else if (expected != ECS_T_UNDEF && type != ECS_T_UNDEF && expected != type)
        er_write(E_EQ0396_FETCH_TYPE, EQ_ERROR, 2, cursor->name, text != nullptr ? text : "");
}

void ecs_fetchend(const char *name, int32_t usingdescriptor)
{
    ECS_CURSOR *cursor = step_cursor(name);
    if (cursor == nullptr)
        return;
    if (usingdescriptor == 0 && cursor->NumFetched < cursor->NumVals)
        er_write(E_EQ0422_TOO_FEW, EQ_ERROR, 1, cursor->name);
    gen_call(ZRCSERETRIEVE);
    gen_if(1, ZRCSRETRIEVE, C_NOTEQ, 0);
}

void ecs_close(const char *name, int32_t isvar)
{
    if (ECS_CURSOR *cursor = statement_cursor(name); cursor != nullptr)
        check_variable(*cursor, isvar);
    call_with_id(ZRCSCLOSE);
}

void ecs_delete(const char *name, const char *table, int32_t isvar)
{
    ECS_CURSOR *cursor = usable_cursor(name, isvar);
    if (cursor == nullptr)
        return;
    const char *statement = "DELETE";
    if ((cursor->Flags & ECS_RDONLY) != 0)
        er_write(E_EQ0400_READONLY, EQ_ERROR, 2, statement, cursor->name);
    if (cursor->NumTables > 1)
        er_write(E_EQ0419_TABLES, EQ_ERROR, 2, statement, cursor->name);
    // A cursor that names no table (a prepared one) has nothing to compare.
    const char *given = table != nullptr ? table : "";
    if (cursor->tables != nullptr && !same_word(cursor->tables->text, given))
        er_write(E_EQ0427_WRONG_TABLE, EQ_ERROR, 2, given, statement);
    arg_sub_start();
    arg_str_add(ARG_CHAR, table);
    push_id();
    gen_call(ZRCSDELETE);
}

void ecs_replace(int32_t step, const char *name, int32_t isvar)
{
    if (step == 1) {
        ECS_CURSOR *cursor = statement_cursor(name);
        if (cursor == nullptr)
            return;
        check_variable(*cursor, isvar);
        if ((cursor->Flags & ECS_ERROR) != 0) {
            ecs.stmt_error = true;
            return;
        }
        if ((cursor->Flags & kReplaceChecked) == 0)
            return;
        if (cursor->NumTables > 1)
            er_write(E_EQ0419_TABLES, EQ_ERROR, 2, "UPDATE", cursor->name);
        else if (cursor->columns == nullptr && (cursor->Flags & ECS_DYNAMIC) == 0)
            er_write(E_EQ0412_NO_COLUMNS, EQ_ERROR, 1, cursor->name);
        return;
    }
    // The UPDATE's own text goes out even when its cursor is unknown, so
    // that it cannot run into the next statement's text.
    db_flush();
    if (step_cursor(name) != nullptr)
        call_with_id(ZRCSERPLACE);
}

uint32_t ecs_flags(const char *name)
{
    if (ecs.stmt_error)
        return 0;
    const ECS_CURSOR *cursor = name != nullptr ? find(name) : ecs.current;
    return cursor != nullptr ? cursor->Flags : ECS_NOT_FOUND;
}

EDB_UNIQUE_NAME *ecs_curid() { return ecs.current != nullptr ? &ecs.current->id : nullptr; }

const char *ecs_name() { return ecs.current != nullptr ? ecs.current->id.edb_name : nullptr; }

void ecs_reset()
{
    stop_collecting();
    if (out_cur == &ecs.out)
        out_switch(ecs.saved);
    for (ECS_CURSOR *cursor = ecs.ecs_cursors; cursor != nullptr;) {
        ECS_CURSOR *next = cursor->next;
        free_cursor(cursor);
        cursor = next;
    }
    ecs.ecs_cursors = nullptr;
    ecs.by_name.clear();
    ecs.current = nullptr;
    ecs.stmt_error = false;
    ecs.saved = nullptr;
    ecs.collecting = Collecting::Off;
}

void ecs_dump()
{
    FILE *dump = eq->dumpfile;
    const std::string line(48, '-');
    SIfprintf(dump, "\n%s\n", line.c_str());
    SIfprintf(dump, "Cursor Table Dump:\n");
    SIfprintf(dump, " [Statement Error = %s]\n", ecs.stmt_error ? "TRUE" : "FALSE");
    for (const ECS_CURSOR *cursor = ecs.ecs_cursors; cursor != nullptr; cursor = cursor->next) {
        SIfprintf(dump, "%s\n", line.c_str());
        SIfprintf(dump, "%c", cursor == ecs.current ? '*' : ' ');
        SIfprintf(dump, "Name='%s' Num1=0x%x Num2=0x%x Sym=0x%" PRIxPTR " NumVals=%d NumUpdCols=%d\n",
                  cursor->id.edb_name, static_cast<unsigned>(cursor->id.edb_num1),
                  static_cast<unsigned>(cursor->id.edb_num2), reinterpret_cast<uintptr_t>(cursor->Sym),
                  static_cast<int>(cursor->NumVals), static_cast<int>(cursor->NumUpdCols));
        SIfprintf(dump, "  NumFetched=%d Flags=%s\n", static_cast<int>(cursor->NumFetched),
                  bit_names(cursor->Flags, kCursorFlags).c_str());
        if (cursor->query != nullptr)
            str_dump(cursor->query, "Cursor Query");
        for (const ECS_TABLE *table = cursor->tables; table != nullptr; table = table->next)
            SIfprintf(dump, "    Tbl=%-8s", table->text);
        if (cursor->tables != nullptr)
            SIfprintf(dump, "\n");
        for (const ECS_COLUMN *column = cursor->columns; column != nullptr; column = column->next)
            SIfprintf(dump, "    Col=%s, Flags=%s\n",
                      (column->flags & ECS_C_ISWILD) != 0 && column->text[0] == '\0' ? "\"\"" : column->text,
                      bit_names(static_cast<uint32_t>(column->flags), kColumnFlags).c_str());
        for (int32_t i = cursor->NumVals - 1; i >= 0; --i)
            SIfprintf(dump, "    Typ=%s", type_name(cursor->types[i]).c_str());
        if (cursor->NumVals > 0)
            SIfprintf(dump, "\n");
        if (cursor->temptypes != nullptr) {
            SIfprintf(dump, "  Temp Type List:\n");
            for (const ECS_TYPE *type = cursor->temptypes; type != nullptr; type = type->next)
                SIfprintf(dump, "    Typ=%s", type_name(type->type).c_str());
            SIfprintf(dump, "\n");
        }
    }
    SIfprintf(dump, "%s\n", line.c_str());
    SIflush(dump);
}
