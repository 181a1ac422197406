/* A stand-in for the routines of the embedded run time that the front end
 * calls through weak references: each statement call is recorded, and the
 * answers come from a script the test sets (item values, the rows of
 * retrieve loops, the calls that fail). It keeps a current session with its
 * data slot, so that the front end's session record can be made and
 * dropped. Test programs that link this object library get these
 * definitions for libformsrt's weak references. */
#ifndef FRONT_BASE_TESTS_FAKE_EMBEDRT_H
#define FRONT_BASE_TESTS_FAKE_EMBEDRT_H

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "embed_session.h"
#include "eqdefc.h"
#include "eqsqlda.h"

namespace fake_embedrt {

/* The calls in order, as "ZRsqInit(null)", "ZRwritio(<text>)",
 * "ZRsyncup(null, 0)", "ZRLQisInqSqlio(item 60, type 30, length 4)",
 * "ZRLQssSetSqlio(item 7, 1)", "ZRsqConnect(db, -uf)", "ZRxact(<code>)",
 * "ZRLQfrserror(<number>)", "ZRlang(<language>)", "ZRbreak()",
 * "ZRLQesEvStat(<mode>, <wait>)", ... The data slot's calls are not
 * recorded. */
std::vector<std::string> &calls();

/* One row of a result: its column texts. */
using Row = std::vector<std::string>;

struct Script {
    /* Integer items as INQUIRE gives them (0 for any other); SET of an
     * integer item stores it here. Errorno (2) goes back to 0 at each
     * ZRsqInit. */
    std::map<int, int> items;
    /* The savestate item (10), which SET writes and INQUIRE reads. */
    std::string saved_state;
    /* The rows each retrieve loop gives, a result per ZRretinit in order. */
    std::deque<std::vector<Row>> results;
    /* Errorno set by a recorded call, by its text, the first time it is
     * made. */
    std::map<std::string, int> failing;
    /* Errorno set by a recorded call, by its text, every time it is made. */
    std::map<std::string, int> always_failing;
    /* What ZRsyncup returns. */
    int syncup = 0;
    /* The rows each cursor's fetches give, by cursor name: a fetch of a
     * cursor named here takes its next row for the ZRcsGetio calls and
     * clears the end-of-data item (61), or sets it at the end. A cursor not
     * named here fetches no row and leaves the item alone. */
    std::map<std::string, std::deque<Row>> cursor_rows;
};

Script &script();

/* The scripted answers of the base utilities' requests: the value item 60
 * yields and ZRsyncup's result. */
void set_answers(int different_architecture, int syncup_result);

/* What item 73 (a transaction is open) yields. */
void set_transaction_open(int open);

/* What item 74 (the name of the waiting database event) yields. */
void set_event_name(const std::string &name);

/* Whether the application's error function takes the errors offered by
 * ZRLQfrserror (which then answers 0) or none is installed (the number).
 * Without this, the function installed through ZRseterr is offered them. */
void set_error_function_takes(bool takes);

/* Repeat queries: ZRexExec of ids the session has not had defined
 * (ZRexDefine with kind 0) runs nothing and asks for the definition, as the
 * run time does; its ZRretinit takes no result of the script. The ids
 * defined go with the session. Recorded as "ZRexExec(<name>, <id1>, <id2>)"
 * and "ZRexDefine(<kind>, <name>, <id1>, <id2>)". */

/* The handler installed for a kind (ZRLQshSetHandler, recorded as
 * "ZRLQshSetHandler(<kind>, set|null)"), null when none; and the record
 * shared with the forms system (ZRLQgdata). */
ZR_HANDLER_ROUTINE handler(int kind);
ZR_LBQ_GDATA &shared();

/* Forgets the calls and the script (every answer 0, no transaction, no
 * event, no error function, host language 0) and drops the session. */
void reset();

/* Makes a session current with an empty data slot (a connect does the
 * same, unless "ZRsqConnect(...)" is failing), and drops it again (a
 * disconnect does the same); the slot's record is freed with the session. */
void open_session();
void drop_session();
bool session_current();

/* What the last ZRsqDaIn was given: the area, its counts, and a copy of
 * its entries in use. */
struct InputArea {
    const SQLDA *address = nullptr;
    short sqln = 0;
    short sqld = 0;
    std::vector<ZRSQLVAR> entries;
};
const InputArea &last_input_area();

}  // namespace fake_embedrt

#endif
