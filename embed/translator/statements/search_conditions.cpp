// Search conditions and expressions of the query statements: column
// references, host values (always sent as values, never spliced into the
// text), the operators with their standards flags, ESCAPE and NOTRIM
// arguments, function calls and aggregates, and the grouped subqueries of
// comparisons.
#include <string>
#include <string_view>
#include <vector>

#include "codegen/codegen.h"
#include "codegen/query_text.h"
#include "diagnostics.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "pools.h"
#include "statements/query_statements.h"
#include "statements/records.h"
#include "symbols/symbols.h"

namespace {

// The VALUES list being read: whether a value so far used an arithmetic
// operator, and the multi-member structure it holds.
struct ValuesList {
    bool open = false;
    int32_t operators = 0;
    std::string structure;
};

ValuesList values;

// The grouping of the last subquery that ended.
bool subquery_grouped = false;

// The host values of a repeated query, in order: its definition carries
// them as numbered parameters, and its execution by id sends them again.
struct RepeatValue {
    std::string name;
    SYM *sym;
    std::string indicator;
    SYM *indicator_sym;
    bool has_indicator;
};

std::vector<RepeatValue> repeat_values;

// Records the variable in gr (a structure: its members, an indicator array
// giving element k to member k) as values of the repeated query.
void remember_repeat_values()
{
    const bool has_indicator = gr->gr_nlid != nullptr;
    const std::string indicator = has_indicator ? gr->gr_nlid : "";
    if (gr->gr_type != T_STRUCT) {
        repeat_values.push_back({gr->gr_id, gr->gr_sym, indicator, gr->gr_nlsym, has_indicator});
        return;
    }
    const bool array = has_indicator && gr->gr_nlsym != nullptr && gr->gr_nlsym->st_indir > 0;
    int32_t k = 0;
    for (SYM *member = sym_first_member(gr->gr_sym); member != nullptr; member = sym_next_member(member), ++k) {
        const std::string text = "(" + std::string(gr->gr_id) + ")." + sym_name(member);
        const std::string ind = array ? indicator + "[" + std::to_string(k) + "]" : indicator;
        repeat_values.push_back({text, member, ind, gr->gr_nlsym, has_indicator});
    }
}

std::string capitals(const char *text)
{
    std::string result = text != nullptr ? text : "";
    for (char &c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

bool character_type(int32_t type) { return type == T_CHAR || type == T_VARCHAR || type == T_UNDEF; }

}  // namespace

void qry_values_begin() { values = ValuesList{true, 0, std::string()}; }

void qry_value_end()
{
    if (values.operators > 0 && !values.structure.empty())
        er_write(E_EQ0132_STRUCTURE_IN_EXPRESSION, EQ_ERROR, 1, values.structure.c_str());
    values.operators = 0;
    values.structure.clear();
}

void qry_values_end() { values = ValuesList{}; }

int32_t cond_column(const char *name)
{
    if (!values.open)
        return 0;
    er_write(E_EQ0129_NO_COLON, EQ_ERROR, 1, name);
    values = ValuesList{};
    return 1;
}

void cond_host_value()
{
    if (rec_count() > 1 && values.open) {
        flag_warn(E_EQ050D_STRUCT_LIST);
        values.structure = gr->gr_id != nullptr ? gr->gr_id : "";
    }
    const bool repeated = (gr->gr_flag & GR_F_REPEAT) != 0;
    if (repeated && gr->gr_sym != nullptr)
        remember_repeat_values();
    rec_emit(REC_QUERY, repeated ? 1 : 0, ",");
}

void cond_repeat_values()
{
    if ((gr->gr_flag & GR_F_REPEAT) == 0 || repeat_values.empty()) {
        repeat_values.clear();
        return;
    }
    // The definition's text ends here; the values follow the execution.
    rep_endtext();
    for (const RepeatValue &value : repeat_values)
        db_var(DB_VAR_VALUE, value.name.c_str(), value.sym, value.has_indicator ? value.indicator.c_str() : nullptr,
               value.indicator_sym, nullptr);
    // The repeat query's end lowers the indentation the definition raised.
    gen_indent(1);
    repeat_values.clear();
}

void cond_forget_values()
{
    repeat_values.clear();
    // A VALUES list broken off by an error must not hold the next statement.
    values = ValuesList{};
}

void cond_operator(const char *op)
{
    if (values.open)
        ++values.operators;
    sql_op(op);
}

void cond_compare(const char *op)
{
    const std::string_view spelling = op != nullptr ? op : "";
    if (spelling == "!=" || spelling == "^=") {
        flag_warn(E_EQ0508_NOT_EQUAL_ENTRY, op);
        flag_warn(E_EQ0513_NOT_EQUAL_OPEN, op);
    }
    sql_op(op);
}

void cond_subquery_end(int32_t grouped) { subquery_grouped = grouped != 0; }

void cond_subquery_compared()
{
    if (!subquery_grouped)
        return;
    flag_warn(E_EQ0511_GROUPED_SUBQUERY);
    flag_warn(E_EQ0512_GROUPED_OPEN, "GROUP BY/HAVING", "SELECT-Subqry");
    subquery_grouped = false;
}

void cond_character_host()
{
    ref_single_value();
    if (!character_type(gr->gr_type))
        er_write(E_EQ0067_NOT_CHARACTER, EQ_ERROR, 1, gr->gr_id);
}

void cond_function(const char *name)
{
    const std::string text = capitals(name);
    flag_warn(E_EQ0509_FUNCTION_ENTRY, text.c_str());
    if (!same_word(name != nullptr ? name : "", "dbmsinfo"))
        flag_warn(E_EQ0510_FUNCTION_OPEN, text.c_str());
}

void cond_any_aggregate()
{
    flag_warn(E_EQ0509_FUNCTION_ENTRY, "ANY");
    flag_warn(E_EQ0510_FUNCTION_OPEN, "ANY");
}

void cond_notrim(const char *word)
{
    const std::string text = capitals(word);
    flag_warn(E_EQ0509_FUNCTION_ENTRY, text.c_str());
    flag_warn(E_EQ0510_FUNCTION_OPEN, text.c_str());
}
