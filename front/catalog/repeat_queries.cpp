// Repeat queries of the front end, run as the translator's generated code
// runs a repeated SELECT loop.
#include "catalog/repeat_queries.h"

#include <string>
#include <vector>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "embed_host_values.h"

namespace fe::catalog {

namespace {

constexpr int kByAddress = 1;
constexpr int kQuery = 1;        // ZRexDefine and ZRexExec: a repeat query
constexpr int kDefinitionEnd = 0;
// A definition that the server forgets again at once is not asked for more
// than this many times.
constexpr int kMostTries = 3;

void put_values(std::span<const HostVariable> values)
{
    for (const HostVariable &value : values)
        ZRputdomio(value.indicator, kByAddress, value.type, value.length, value.address);
}

void write_text(const char *text)
{
    if (text[0] != '\0')
        ZRwritio(0, nullptr, kByAddress, ZR_HT_CSTRING, 0, text);
}

// Sends the definition: each piece, then " $n=" and the value n.
void define(const RepeatQuery &query, std::span<const HostVariable> values)
{
    ZRsqInit(nullptr);
    ZRexDefine(kQuery, query.name, query.id1, query.id2);
    const HostVariable *value = values.data();
    const HostVariable *const end = value + values.size();
    for (std::size_t i = 0; i < query.pieces.size(); ++i) {
        write_text(query.pieces[i]);
        if (value == end)
            continue;
        write_text((" $" + std::to_string(i) + "=").c_str());
        ZRputdomio(value->indicator, kByAddress, value->type, value->length, value->address);
        ++value;
    }
    ZRexDefine(kDefinitionEnd, query.name, query.id1, query.id2);
}

// Executes the query, defining it when the session asks for that; with
// `rows` its loop is left open.
int32_t run(const RepeatQuery &query, std::span<const HostVariable> values, bool rows)
{
    ZRsexec();
    for (int tries = 0; ZRnexec() == 0 && tries < kMostTries; ++tries) {
        ZRsqInit(nullptr);
        ZRexExec(kQuery, query.name, query.id1, query.id2);
        put_values(values);
        if (rows)
            ZRretinit(nullptr, 0);
        else
            ZRsyncup(nullptr, 0);
        if (ZRnexec() != 0)
            break;
        define(query, values);
        if (ZRerrtest() != 0)
            break;
        ZRsexec();
    }
    if (const int32_t error = error_number(); error != 0) {
        if (rows)
            ZRflush(nullptr, 0);
        return error;
    }
    return 0;
}

}  // namespace

int32_t open_repeat_query(const RepeatQuery &query, std::initializer_list<const char *> values)
{
    std::vector<HostVariable> texts;
    for (const char *value : values)
        texts.push_back(text_variable(value));
    return run(query, texts, true);
}

int32_t open_typed_repeat_query(const RepeatQuery &query, HostVariables values)
{
    return run(query, {values.begin(), values.size()}, true);
}

int32_t run_repeat_statement(const RepeatQuery &query, HostVariables values)
{
    return run(query, {values.begin(), values.size()}, false);
}

}  // namespace fe::catalog
