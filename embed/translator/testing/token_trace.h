/* The token trace of the tests: the scanner driven to the end of its
 * input the way the grammar drives it, and the names of the grammar's
 * terminals to print its tokens by. */
#ifndef EMBED_TRANSLATOR_TESTING_TOKEN_TRACE_H
#define EMBED_TRANSLATOR_TESTING_TOKEN_TRACE_H

#include <cstdint>
#include <functional>

struct TOKEN_NAME {
    int32_t tn_token;
    const char *tn_name;
};

extern const TOKEN_NAME token_names[];
extern const int32_t token_name_count;

/* The name of a terminal ("NAME", "COMMIT", "TERMINATOR"), "?" for none. */
const char *token_name(int32_t token);

/* Receives every token with its text. */
using TokenSeen = std::function<void(int32_t token, const char *text)>;

/* Calls yylex(mode) to the end of the input, handing each token to `seen`.
 * Host-line tokens are written to the output as the grammar writes them.
 * In cooked mode a statement ends at its terminator (the prefix is reset,
 * the rest of the line classified again, the element's strings rotated),
 * and INCLUDE with a name or an angle-bracket name opens that file. */
void token_trace(int32_t mode, const TokenSeen &seen);

#endif
