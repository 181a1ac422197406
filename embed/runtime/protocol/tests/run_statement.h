// One statement through the protocol client, as the statement cycle will
// send it: a GCA_QUERY of SQL text, or a message without a body, read up to
// its GCA_RESPONSE. For the tests that talk to the stand-in server and for
// the child program that restores an association.
#ifndef EMBED_PROTOCOL_TESTS_RUN_STATEMENT_H
#define EMBED_PROTOCOL_TESTS_RUN_STATEMENT_H

#include <cstring>

#include "embed_protocol.h"

// Sends `type` (GCA_QUERY with `text`, or a message without a body) and
// reads to the response; the response data the connection keeps.
inline GCA_RE_DATA run_statement(ZR_CGC_CONN *conn, const char *text, int32_t type = GCA_QUERY)
{
    ZRcgc_init_msg(conn, type, 2, 0);
    if (type == GCA_QUERY) {
        DB_DATA_VALUE value{const_cast<char *>(text), static_cast<int32_t>(std::strlen(text)),
                            GCA_QTXT_TYPE, 0};
        ZRcgc_put_msg(conn, 0, ZR_PUT_TEXT, &value);
    }
    ZRcgc_end_msg(conn);
    for (int guard = 0; guard < 1000 && ZRcgc_read_results(conn, 0, GCA_RESPONSE) != 0; ++guard) {
    }
    return conn->cg_response;
}

#endif
