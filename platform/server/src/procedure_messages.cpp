// The session's procedure messages: CREATE and DROP PROCEDURE, and the
// invocation, which runs the body in the session's transaction and answers
// with the procedure's return, then (from protocol level 60) its rows or the
// values of its by-reference parameters, then the response.
#include <algorithm>
#include <climits>

#include "dbserver/dbserver.h"
#include "errors.h"
#include "procedures.h"
#include "result.h"
#include "session.h"

namespace dbserver {

namespace {

constexpr int32_t by_reference_mask = 1;
constexpr int32_t temporary_table_mask = 2;
constexpr int32_t return_then_response_level = 60;   // from here rows and a response follow the return

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Procedure and parameter names are case-blind; owners are user names as
// they are.
std::string trimmed_lower(std::string_view text)
{
    std::string out(trimmed(text));
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The rows of the body's SELECT, held until the return has gone.
class HeldRows : public ResultSink {
public:
    bool describe(const std::vector<ColumnDescription> &columns) override
    {
        columns_ = columns;
        described_ = true;
        return true;
    }
    bool send(Bytes &area, bool) override
    {
        rows_.insert(rows_.end(), area.begin(), area.end());
        area.clear();
        return true;
    }
    bool described() const { return described_; }
    const std::vector<ColumnDescription> &columns() const { return columns_; }
    Bytes &rows() { return rows_; }

private:
    bool described_ = false;
    std::vector<ColumnDescription> columns_;
    Bytes rows_;
};

Value value_of(const BoundValue &value)
{
    Value cell;
    switch (value.kind) {
    case BoundValue::Kind::null:
        break;
    case BoundValue::Kind::integer:
        cell.kind = Value::Kind::integer;
        cell.integer = value.integer;
        break;
    case BoundValue::Kind::real:
        cell.kind = Value::Kind::real;
        cell.real = value.real;
        break;
    case BoundValue::Kind::text:
    case BoundValue::Kind::blob:
        cell.kind = value.kind == BoundValue::Kind::text ? Value::Kind::text : Value::Kind::blob;
        cell.bytes = value.text;
        break;
    }
    return cell;
}

// The return status a value gives: its integer, 0 for NULL.
bool status_of(const BoundValue &value, int32_t &status, ErrorElement &error)
{
    switch (value.kind) {
    case BoundValue::Kind::null:
        status = 0;
        return true;
    case BoundValue::Kind::integer:
    case BoundValue::Kind::real: {
        const double number = value.kind == BoundValue::Kind::integer ? static_cast<double>(value.integer) : value.real;
        if (number >= -2147483648.0 && number <= 2147483647.0) {
            status = static_cast<int32_t>(number);
            return true;
        }
        break;
    }
    case BoundValue::Kind::text:
    case BoundValue::Kind::blob:
        break;
    }
    error = make_error(DBS_ERR_VALUE, "the return status is not an integer");
    return false;
}

// Whether a raise error raises, from the number and text its step
// selected, with the error it sends: none for a NULL number (a raise on a
// condition); else a positive integer, and a text or NULL (then the
// procedure's name says where it came from).
bool raises(const Procedure &procedure, const std::vector<std::vector<BoundValue>> &rows, ErrorElement &error)
{
    const bool shaped = rows.size() == 1 && rows[0].size() == 2;
    const BoundValue number = shaped ? rows[0][0] : BoundValue{};
    const BoundValue text = shaped ? rows[0][1] : BoundValue{};
    if (shaped && number.kind == BoundValue::Kind::null)
        return false;
    if (number.kind != BoundValue::Kind::integer || number.integer <= 0 || number.integer > INT32_MAX)
        error = make_error(DBS_ERR_VALUE, "raise error needs an error number from 1 to " + std::to_string(INT32_MAX));
    else if (text.kind == BoundValue::Kind::null)
        error = user_error(static_cast<int32_t>(number.integer), "raised in procedure " + procedure.name);
    else if (text.kind == BoundValue::Kind::text)
        error = user_error(static_cast<int32_t>(number.integer), text.text);
    else
        error = make_error(DBS_ERR_VALUE, "the text of raise error is not a text");
    return true;
}

Statement step_statement(const ProcedureStep &step, const std::vector<BoundValue> &values)
{
    Statement statement{step.text, {}};
    for (size_t use : step.uses)
        statement.values.push_back(values[use]);
    return statement;
}

// Binds the arguments of a call to the procedure's parameters (the others
// stay NULL) and lists the by-reference ones; false with the error when an
// argument names no parameter or one given before, is a temporary table, is
// by reference to a procedure that returns rows, or does not bind.
bool bind_arguments(const ProcedureCall &call, const Procedure &procedure, std::vector<BoundValue> &values,
                    std::vector<size_t> &by_reference, ErrorElement &error)
{
    std::vector<bool> given(procedure.parameters.size(), false);
    for (const ProcedureArgument &argument : call.arguments) {
        const std::string parameter = trimmed_lower(argument.name);
        const auto index = static_cast<size_t>(
            std::find_if(procedure.parameters.begin(), procedure.parameters.end(),
                         [&](const ProcedureParameter &p) { return p.name == parameter; }) -
            procedure.parameters.begin());
        if (index == procedure.parameters.size()) {
            error = make_error(DBS_ERR_UNKNOWN_OBJECT, "procedure " + procedure.name + " has no parameter " + parameter);
            return false;
        }
        if (given[index]) {
            error = make_error(DBS_ERR_MALFORMED, "parameter " + parameter + " is given twice");
            return false;
        }
        given[index] = true;
        if ((argument.mask & temporary_table_mask) != 0) {
            error = make_error(DBS_ERR_NOT_SUPPORTED, "global temporary table parameters are not supported");
            return false;
        }
        if ((argument.mask & by_reference_mask) != 0) {
            if (procedure.returns_rows) {
                error = make_error(DBS_ERR_NOT_SUPPORTED,
                                   "a procedure that returns rows takes no by-reference parameters");
                return false;
            }
            by_reference.push_back(index);
        }
        const DataValue *value = &argument.value;
        std::vector<BoundValue> bound;
        if (!bind_values(std::span(&value, 1), bound, error))
            return false;
        values[index] = std::move(bound.front());
    }
    return true;
}

}  // namespace

bool Session::procedure_text(int32_t type, Statement &text)
{
    QueryData data;
    std::string why;
    if (!decoded_well(decode_query(connection_.body(), data, why), type, why))
        return false;
    connection_.note("< " + message_name(type) + " " + describe_query(data));
    if (!in_sql(data))
        return false;
    ErrorElement error;
    if (!build_statement(data, text, error)) {
        answer({error});
        return false;
    }
    return true;
}

void Session::create_procedure()
{
    Statement text;
    if (!procedure_text(GCA_CREPROC, text))
        return;
    ErrorElement error;
    Procedure procedure;
    if (!parse_procedure(text.text, procedure, error)) {
        answer({error});
        return;
    }
    // Every statement of the body must prepare with its parameters bound.
    const std::vector<BoundValue> nulls(procedure.parameters.size());
    for (const ProcedureStep &step : procedure.steps)
        if (!step.text.empty() && !database_->check(step_statement(step, nulls), error)) {
            answer({error});
            return;
        }
    ProcedureCatalog catalog(*database_);
    if (!catalog.store(procedure.name, user_, text.text, error)) {
        answer({error});
        return;
    }
    answer({});
}

void Session::drop_procedure()
{
    Statement text;
    if (!procedure_text(GCA_DRPPROC, text))
        return;
    std::string name;
    if (!parse_drop(text.text, name)) {
        answer({make_error(DBS_ERR_SYNTAX, "drop procedure NAME is expected")});
        return;
    }
    ErrorElement error;
    ProcedureCatalog catalog(*database_);
    if (!catalog.remove(name, user_, error)) {
        answer({error});
        return;
    }
    answer({});
}

void Session::invoke_procedure(bool owner)
{
    const int32_t type = owner ? GCA1_INVPROC : GCA_INVPROC;
    ProcedureCall call;
    std::string why;
    if (!decoded_well(decode_procedure_call(connection_.body(), owner, call, why), type, why))
        return;
    connection_.note("< " + message_name(type) + " " + describe_query_id(call.id) + " parameters=" +
                     std::to_string(call.arguments.size()));

    // By the id while its numbers are current, else by name and owner.
    ProcedureCatalog catalog(*database_);
    StoredProcedure stored;
    const std::string name = trimmed_lower(call.id.name);
    std::string owner_name(trimmed(call.owner));
    if (owner_name.empty())
        owner_name = user_;
    const bool found = ((call.id.first != 0 || call.id.second != 0) &&
                        catalog.find_by_id(call.id.first, call.id.second, stored)) ||
                       (!name.empty() && catalog.find_by_name(name, owner_name, stored));
    if (!found) {
        answer({make_error(DBS_ERR_UNKNOWN_OBJECT, "no procedure " + (name.empty() ? "without a name" : name))});
        return;
    }
    Procedure procedure;
    ErrorElement error;
    if (!parse_procedure(stored.text, procedure, error)) {
        answer({error});
        return;
    }

    // The parameters given; the others are NULL.
    std::vector<BoundValue> values(procedure.parameters.size());
    std::vector<size_t> by_reference;
    if (!bind_arguments(call, procedure, values, by_reference, error)) {
        answer({error});
        return;
    }

    // The body, statement after statement, until its end or a return.
    int32_t status = 0;
    HeldRows held;
    int32_t row_count = -1;
    for (const ProcedureStep &step : procedure.steps) {
        const Statement statement = step_statement(step, values);
        if (step.kind == ProcedureStep::Kind::raise) {
            // A raised error ends the procedure, without its return.
            std::vector<std::vector<BoundValue>> rows;
            if (!database_->query_values(statement, false, rows, error) || raises(procedure, rows, error)) {
                answer({error});
                return;
            }
            continue;
        }
        if (step.kind == ProcedureStep::Kind::assign || step.kind == ProcedureStep::Kind::ret) {
            if (statement.text.empty())
                break;
            std::vector<std::vector<BoundValue>> rows;
            if (!database_->query_values(statement, false, rows, error)) {
                answer({error});
                return;
            }
            const BoundValue result = rows.empty() || rows[0].empty() ? BoundValue{} : rows[0][0];
            if (step.kind == ProcedureStep::Kind::ret) {
                if (!status_of(result, status, error)) {
                    answer({error});
                    return;
                }
                break;
            }
            values[step.target] = result;
            continue;
        }
        RunOptions options;
        options.count_rows = changes_rows(statement.text);
        ResultSink &sink = step.kind == ProcedureStep::Kind::select ? static_cast<ResultSink &>(held) : *this;
        const Outcome outcome = transactions_->run(statement, options, [this] { return interrupted(); }, sink);
        if (outcome.kind == Outcome::Kind::stopped)
            return;
        if (outcome.kind == Outcome::Kind::interrupted) {
            end_interrupted();
            return;
        }
        if (outcome.kind == Outcome::Kind::failed) {
            answer({outcome.error});
            return;
        }
        if (step.kind == ProcedureStep::Kind::select)
            row_count = outcome.row_count;
    }

    Bytes answer_body = encode_query_id(QueryId{stored.first, stored.second, call.id.name});
    put_little_endian(answer_body, static_cast<uint32_t>(status), 4);
    connection_.hold_answer();   // the return, its rows and the response
    if (!connection_.send(GCA_RETPROC, answer_body,
                          "procedure " + procedure.name + " status=" + std::to_string(status))) {
        ended_ = true;
        return;
    }
    // Below level 60 the return ends the answer.
    if (connection_.level() < return_then_response_level)
        return;
    if (!by_reference.empty()) {
        std::vector<ColumnSource> sources;
        std::vector<Value> row;
        for (size_t index : by_reference) {
            const ProcedureParameter &parameter = procedure.parameters[index];
            sources.push_back(column_source(parameter.name, parameter.declared, parameter.not_null));
            row.push_back(value_of(values[index]));
        }
        Result result(sources.size());
        result.hold(row);
        if (!result.describe(sources, error)) {
            answer({error});
            return;
        }
        Bytes area;
        result.encode_held(area);
        if (!send_description(result.columns(), true) || !send(area, true))
            return;
        row_count = 1;
    } else if (held.described()) {
        if (!send_description(held.columns(), true) || !send(held.rows(), true))
            return;
    }
    answer({}, row_count);
}

}  // namespace dbserver
