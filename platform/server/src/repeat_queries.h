// Repeat queries of one association: a GCA_DEFINE's text "define query ~Q
// is <statement>" read into the client's query id and the statement (the
// " $n=" names before its values dropped, its " ~V " markers numbered), and
// the definitions kept under the ids the server gives them, which a
// GCA_INVOKE names. The definitions end with the association.
#ifndef DBSERVER_REPEAT_QUERIES_H
#define DBSERVER_REPEAT_QUERIES_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codec.h"
#include "prepared.h"
#include "query.h"

namespace dbserver {

// A statement kept for invocation, with its SQLite statement once prepared:
// each invocation resets and binds it again, and it is finalized with the
// definition (replaced, or at the end of the association).
struct Definition {
    std::string text;         // markers numbered as in Statement
    size_t value_count = 0;   // the values an invocation must bring
    int32_t modifier = 0;     // the GCA_DEFINE's query modifier (singleton 0x2)
    KeptStatement prepared;   // none until prepared, or when it cannot be kept
    StatementFacts facts;     // of the text
    bool cursor = false;      // "define query open cursor ~Q for SELECT": invoked as OPEN
    bool readonly = false;    // the cursor's clauses, taken off its SELECT
    bool for_update = false;
    std::string cursor_name;  // the client's name of the cursor
};

// The client's query id from a query id marker's three values (two
// integers and a name of at most 64 characters); false when they are not.
bool read_query_id(std::span<const DataValue *const> values, QueryId &id);

// Reads a GCA_DEFINE: the client's id, the definition, and the statement
// with the sample values bound (for checking it); "define query open
// cursor ~Q for SELECT" keeps a cursor's SELECT, whose clauses the OPEN
// reads when it is invoked. False with the error DBS_ERR_MALFORMED for any
// other text or values that do not fit the form.
bool read_definition(const QueryData &define, QueryId &client_id, Definition &definition,
                     Statement &sample, ErrorElement &error);

class RepeatQueries {
public:
    // Keeps the definition under a new id of the server's, which replaces
    // the one the same client id had. False with the error when the
    // association keeps DBS_MAX_REPEAT_QUERIES already.
    bool add(const QueryId &client_id, Definition definition, QueryId &server_id, ErrorElement &error);
    // The definition kept under `server_id`, or none.
    Definition *find(const QueryId &server_id);
    // Gives up every definition and its statement.
    void clear() { entries_.clear(); }

private:
    struct Entry {
        QueryId client_id;
        QueryId server_id;
        Definition definition;
    };
    std::vector<Entry> entries_;
    uint32_t serial_ = 0;   // wraps
};

}  // namespace dbserver

#endif
