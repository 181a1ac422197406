// The object system's statements through the embedded run time, as
// translated code makes them: text and host values, then the statement's
// end; repeat queries in the loop that executes them by their ids and
// defines them when the server asks for it.
#include "catalog/objects/object_statements.h"

#include <string>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "embed_host_values.h"

namespace fe::objects {

namespace {

// Streams a statement to the server as alternating text and values, framed by begin and end.
// run_sql and run_dral share run and differ in whether ZRsqInit comes first; run_repeat sends bare
// values when it executes and the full text when it defines. After an ending with rows, the caller
// steps with ZRnextget, reads the columns in order through get_integer and get_text, and flushes
// the loop.
constexpr int kByAddress = 1;
constexpr int kExecuteQuery = 1;
constexpr int kDefineEnd = 0;

// Values are handed over as pointers, so the variable behind an integer_value must still exist
// when the statement is run.
void put_value(const HostValue &value)
{
    switch (value.kind) {
    case HostValue::Kind::integer:
        ZRputdomio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof(int32_t), value.integer);
        break;
    case HostValue::Kind::string:
        ZRputdomio(nullptr, kByAddress, ZR_HT_CSTRING, 0, value.string);
        break;
    case HostValue::Kind::none:
        break;
    }
}

void put_text(const char *text) { ZRwritio(0, nullptr, kByAddress, ZR_HT_CSTRING, 0, text); }

void begin(Ending ending, bool sql)
{
    if (sql)
        ZRsqInit(nullptr);
    if (ending == Ending::singleton)
        ZRsqMods(catalog::kSingletonSelect);
}

void end(Ending ending)
{
    if (ending == Ending::no_rows)
        ZRsyncup(nullptr, 0);
    else
        ZRretinit(nullptr, 0);
}

void run(Pieces pieces, Ending ending, bool sql)
{
    begin(ending, sql);
    for (const Piece &piece : pieces) {
        put_text(piece.text);
        put_value(piece.value);
    }
    end(ending);
}

}  // namespace

void run_sql(Pieces pieces, Ending ending) { run(pieces, ending, true); }

void run_dral(Pieces pieces, Ending ending) { run(pieces, ending, false); }

void run_repeat(const RepeatQuery &query, Pieces pieces, Ending ending)
{
    ZRsexec();
    // Each pass executes by id first. If ZRnexec still returns 0 afterwards, the definition is
    // sent and ZRsexec starts another try; an error in the definition leaves the loop instead of
    // repeating it.
    while (ZRnexec() == 0) {
        begin(ending, true);
        ZRexExec(kExecuteQuery, query.name, query.id1, query.id2);
        for (const Piece &piece : pieces)
            put_value(piece.value);
        end(ending);
        if (ZRnexec() != 0)
            break;
        begin(ending, true);
        ZRexDefine(kExecuteQuery, query.name, query.id1, query.id2);
        // Counts values, not pieces: two values get " $0=" and " $1=", and a closing piece of text
        // alone takes no number.
        int marker = 0;
        for (const Piece &piece : pieces) {
            put_text(piece.text);
            if (piece.value.kind == HostValue::Kind::none)
                continue;
            const std::string number = " $" + std::to_string(marker++) + "=";
            put_text(number.c_str());
            put_value(piece.value);
        }
        ZRexDefine(kDefineEnd, query.name, query.id1, query.id2);
        if (ZRerrtest() != 0)
            break;
        ZRsexec();
    }
}

bool get_integer(int32_t &value)
{
    return ZRgetdomio(nullptr, kByAddress, ZR_HT_INTEGER, sizeof value, &value) != 0;
}

bool get_text(char *text, int32_t length)
{
    // Set before the read so that a failed one leaves an empty string.
    text[0] = '\0';
    if (ZRgetdomio(nullptr, kByAddress, ZR_HT_CSTRING, length, text) == 0)
        return false;
    catalog::trim_trailing(text);
    return true;
}

}  // namespace fe::objects
