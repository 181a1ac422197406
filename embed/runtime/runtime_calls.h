/* What the units of the run time call across its parts: the local-error
 * report, the end of a statement, the release of cursors and repeat-query
 * ids, the trace switches and the connection's sole-session state; and the
 * text form of a session id that reports carry. Private to libembedrt. */
#ifndef EMBED_RUNTIME_RUNTIME_CALLS_H
#define EMBED_RUNTIME_RUNTIME_CALLS_H

#include <stdint.h>

#include "embed_errors.h"
#include "embed_session.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Reports a local error of the current session: generic error, message
 * number (0: the generic one), severity and up to five text arguments. */
void ZRlocerr(int32_t generic, int32_t message, int32_t severity, int32_t count, ...);

/* Ends the current statement: reads its results up to the response, fills
 * the communications area and clears the query flags. */
void ZRqry_end(void);

/* Frees every cursor entry of the current session. */
void ZRcsAllFree(void);

/* Frees the repeat-query and procedure ids of the current session. */
void ZRqid_free(void);

/* Switches the protocol trace of the current session's connection (0 off,
 * 1 on, 2 switched, 3 detach, 4 on for handlers, 5 handlers removed). */
void ZRLQgstGcaSetTrace(int32_t mode);

/* Switches the query trace (0 printqry off, 1 on, 2 errorqry, 3 savequery
 * off, 4 on, 5 on for handlers, 6 handlers removed). */
void ZRdbg_toggle(int32_t mode);

/* Tells a connection whether its session is the process's only one. */
void ZRcgc_sole_session(struct ZR_CGC_CONN *connection, int32_t sole);

#ifdef __cplusplus
}

#include <array>
#include <cstdio>

namespace embed {

/* A session id written as decimal text, as reports pass it. */
class IdText {
public:
    explicit IdText(int32_t id) { std::snprintf(text_.data(), text_.size(), "%d", id); }
    char *get() { return text_.data(); }

private:
    std::array<char, 12> text_{};
};

}  // namespace embed

#endif

#endif
