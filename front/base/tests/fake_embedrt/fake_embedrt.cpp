// The recording stand-in of the embedded run time's routines that the
// front end calls (see fake_embedrt.h).
#include "fake_embedrt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include <portlayer/me.h>

#include "embed_connect.h"
#include "embed_session.h"
#include "embed_statements.h"
#include "eqdefc.h"
#include "eqsqlda.h"

namespace fake_embedrt {
namespace {

// These six values, errorno to the event name, are item numbers. ZRLQisInqSqlio and ZRLQssSetSqlio
// receive them, and script().items is indexed by them, except that the saved state and the event
// name are texts kept elsewhere. The three kHost values are host type codes, which choose how an
// address is read or written.
constexpr int kErrorNumber = 2;
constexpr int kSavedState = 10;
constexpr int kDifferentArchitecture = 60;
constexpr int kEndOfData = 61;
constexpr int kTransaction = 73;
constexpr int kEventName = 74;
constexpr int kHostInteger = 30;
constexpr int kHostString = 32;
constexpr int kHostValue = 44;

// ZRsqConnect and open_session() start a session, ZRsqDisconnect and drop_session() end it. The
// slot owns the block in data, which is released with MEfree, so a caller must have allocated it
// from the matching allocator. The defined ids go with the session, so a repeat query must be
// defined again after a new connect.
struct Session {
    bool current = false;
    void *data = nullptr;
    int owner = 0;
    std::set<std::pair<int, int>> defined;   // the ids of its repeat queries
};

Session session;
std::vector<Row> rows;        // of the running retrieve loop
std::size_t next_row = 0;
// Points into rows during a retrieve loop or at cursor_row after a cursor fetch; null means there
// is no column to give. Whatever clears rows must also set this to null, since the old elements
// are gone.
const Row *row = nullptr;     // the current row
Row cursor_row;               // the row a cursor fetched
std::size_t next_column = 0;
InputArea input_area;
ZR_LBQ_GDATA shared_record{};
std::map<int, ZR_HANDLER_ROUTINE> handlers;
ZR_ERROR_FUNCTION error_function = nullptr;
std::string event_name;
bool error_function_takes = false;
int32_t language = 0;
bool retry_repeat = false;    // ZRnexec: the repeat query must be defined and run again
bool unknown_query = false;   // the ZRexExec of the statement named undefined ids

// Keeps null pointers out of std::string, which may not be built from one. A null argument and the
// text "null" are therefore recorded alike.
std::string text_of(const char *text) { return text != nullptr ? text : "null"; }

// Records a call; the first time a failing one is made, or every time an
// always failing one is, it sets errorno.
void record(const std::string &call)
{
    calls().push_back(call);
    // Failures are matched on the whole recorded text, arguments included: an entry for
    // "ZRxact(3)" leaves "ZRxact(4)" alone. The errorno set here stays until ZRsqInit clears it or
    // the item is written again.
    if (const auto found = script().failing.find(call); found != script().failing.end()) {
        script().items[kErrorNumber] = found->second;
        // Erasing the entry is what makes the failure happen once, so a repeat of the same call
        // succeeds.
        script().failing.erase(found);
    }
    if (const auto found = script().always_failing.find(call); found != script().always_failing.end())
        script().items[kErrorNumber] = found->second;
}

// A C-string variable of `length` characters (0: of unknown size) gets
// the text.
void put_text(const std::string &text, int length, void *address)
{
    // The terminator comes on top of length: "saved1" into length 4 stores "save" and writes a
    // fifth byte. The variable must therefore have room for length + 1 bytes, or for the whole
    // text and its terminator when length is 0.
    const std::size_t kept = length > 0 ? std::min<std::size_t>(text.size(), static_cast<std::size_t>(length))
                                        : text.size();
    std::memcpy(address, text.data(), kept);
    static_cast<char *>(address)[kept] = '\0';
}

// The next column of the current row into a host variable.
int get_column(int host_type, int length, void *address)
{
    // Returns 0 both without a current row and when the row has no more columns; the variable is
    // then left as it was.
    if (row == nullptr || next_column >= row->size())
        return 0;
    // The column is used up here, before the host type is looked at, so a type that is not handled
    // below still moves on to the next column.
    const std::string &text = (*row)[next_column++];
    if (host_type == kHostString) {
        put_text(text, length, address);
    } else if (host_type == kHostInteger) {
        // Scripted columns are texts, so one fetched into an integer must begin with a number;
        // std::stoi throws otherwise.
        const int value = std::stoi(text);
        std::memcpy(address, &value, sizeof value);
    } else if (host_type == kHostValue) {
        auto &value = *static_cast<DB_DATA_VALUE *>(address);
        auto *data = static_cast<char *>(value.db_data);
        const std::size_t room = static_cast<std::size_t>(value.db_length);
        // Fills the value like a fixed-length string: with db_length 5, "ab" becomes "ab" and
        // three blanks, and a longer text is cut at 5. No terminator is written, and the datatype
        // of the value is not consulted.
        std::memset(data, ' ', room);
        std::memcpy(data, text.data(), std::min(room, text.size()));
    }
    return 1;
}

// Empties the slot but leaves session.current alone; the callers decide whether a session is open
// afterwards.
void free_slot()
{
    if (session.data != nullptr)
        MEfree(session.data);
    session.data = nullptr;
    session.owner = 0;
    session.defined.clear();
}

}  // namespace

std::vector<std::string> &calls()
{
    // A local static is built on first use, so it is ready even for a call made while other static
    // objects are being initialised.
    static std::vector<std::string> recorded;
    return recorded;
}

Script &script()
{
    static Script scripted;
    return scripted;
}

void set_answers(int different_architecture, int syncup_result)
{
    script().items[kDifferentArchitecture] = different_architecture;
    script().syncup = syncup_result;
}

// ZRxact only records its code and does not change this item, so a test sets the transaction state
// itself.
void set_transaction_open(int open) { script().items[kTransaction] = open; }

void set_event_name(const std::string &name) { event_name = name; }

// When set, ZRLQfrserror reports the error as taken without asking the function ZRseterr
// installed.
void set_error_function_takes(bool takes) { error_function_takes = takes; }

ZR_HANDLER_ROUTINE handler(int kind)
{
    // Looks the kind up with find so that asking adds no entry. Null means either that no handler
    // was set or that null was set.
    auto found = handlers.find(kind);
    return found != handlers.end() ? found->second : nullptr;
}

ZR_LBQ_GDATA &shared() { return shared_record; }

void reset()
{
    calls().clear();
    script() = Script{};
    // Goes through drop_session() so that a data block still in the slot is freed rather than
    // forgotten. The shared record is not cleared by reset().
    drop_session();
    rows.clear();
    row = nullptr;
    input_area = InputArea{};
    error_function = nullptr;
    event_name.clear();
    error_function_takes = false;
    language = 0;
    handlers.clear();
    retry_repeat = false;
    unknown_query = false;
}

void open_session()
{
    // Connecting over an open session frees its data block and forgets its repeat queries, so the
    // new one starts with an empty slot.
    free_slot();
    session.current = true;
}

void drop_session()
{
    free_slot();
    session.current = false;
}

bool session_current() { return session.current; }

const InputArea &last_input_area() { return input_area; }

}  // namespace fake_embedrt

using fake_embedrt::calls;
using fake_embedrt::record;
using fake_embedrt::script;
using fake_embedrt::text_of;

extern "C" {

// ---- Sessions and the data slot -------------------------------------------

void ZRLQsidSessID(int id) { record("ZRLQsidSessID(" + std::to_string(id) + ")"); }

int32_t ZRLQpsdPutSessionData(int32_t owner, void *data)
{
    auto &s = fake_embedrt::session;
    // A put is refused with 1 when no session is open or another owner's block is in the slot. An
    // owner number left beside null data blocks nobody.
    if (!s.current || (s.data != nullptr && s.owner != owner))
        return 1;
    // The same owner may replace its block, and the old one is freed. Putting back the same
    // pointer must not free it, as it stays in use. Putting null frees the block and opens the
    // slot to any owner.
    if (s.data != nullptr && s.data != data)
        MEfree(s.data);
    s.data = data;
    s.owner = owner;
    return 0;
}

void *ZRLQgsdGetSessionData(int32_t owner)
{
    const auto &s = fake_embedrt::session;
    // Another owner gets null rather than a block whose layout it does not know.
    return s.current && s.owner == owner ? s.data : nullptr;
}

ZR_LBQ_GDATA *ZRLQgdata(void) { return &fake_embedrt::shared_record; }

// The session block the host-value conversions read their string flags
// from: none set.
static ZR_LBQ_SESSION conversion_session{};
ZR_LBQ_SESSION *ZRlbqcb = &conversion_session;

// ---- Connecting, ending and handing over ----------------------------------

int ZRsqConnect(int, const char *target, const char *s1, const char *s2, const char *s3,
                const char *s4, const char *s5, const char *s6, const char *s7, const char *s8,
                const char *s9, const char *s10, const char *s11, const char *s12, const char *s13)
{
    std::string call = "ZRsqConnect(" + text_of(target);
    // The first null ends the flags, and those after it are not recorded. Target "db" with the
    // flag "-x" gives "ZRsqConnect(db, -x)", the text a scripted failure must be keyed by.
    for (const char *flag : {s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13}) {
        if (flag == nullptr)
            break;
        call += std::string(", ") + flag;
    }
    call += ")";
    record(call);
    // record() has just set errorno if this connect was scripted to fail, and then no session
    // opens. The result is 0 either way, so callers learn of the failure from ZRerrtest or the
    // errorno item. An errorno left by an earlier call also prevents the opening, as only ZRsqInit
    // clears it between statements.
    if (script().items[fake_embedrt::kErrorNumber] == 0)
        fake_embedrt::open_session();
    return 0;
}

int ZRsqParms(int operation, const char *name, int, const char *text, int)
{
    record("ZRsqParms(" + std::to_string(operation) + ", " + text_of(name) + ", " + text_of(text) + ")");
    return 0;
}

int ZRsqUser(const char *user)
{
    record("ZRsqUser(" + text_of(user) + ")");
    return 0;
}

int ZRsqMods(int code)
{
    record("ZRsqMods(" + std::to_string(code) + ")");
    return 0;
}

int ZRsqDisconnect(void)
{
    record("ZRsqDisconnect");
    fake_embedrt::drop_session();
    return 0;
}

int32_t ZRx_flag(const char *database, char *out)
{
    record("ZRx_flag(" + text_of(database) + ")");
    // The buffer must hold at least 7 bytes, "saved1" and its terminator. Without a session it
    // gets an empty string and the result is 1.
    std::strcpy(out, fake_embedrt::session.current ? "saved1" : "");
    return fake_embedrt::session.current ? 0 : 1;
}

int ZRresync(void)
{
    record("ZRresync");
    return 0;
}

int ZRexit(void)
{
    record("ZRexit");
    return 0;
}

void ZRlq_Protect(int on) { record("ZRlq_Protect(" + std::to_string(on) + ")"); }

// ---- The statement cycle, retrieve loops and transactions -----------------

int ZRsqInit(void *sqlca)
{
    // Clears errorno before recording, so that a failure scripted for ZRsqInit itself survives. In
    // the other order it would be wiped at once.
    script().items[fake_embedrt::kErrorNumber] = 0;
    fake_embedrt::unknown_query = false;
    record(sqlca == nullptr ? "ZRsqInit(null)" : "ZRsqInit(sqlca)");
    return 0;
}

int ZRwritio(int, short *, int, int host_type, int, const void *address)
{
    // Only a C string is shown by its text; for other host types the address does not point at
    // characters, so the type number is recorded instead.
    record("ZRwritio(" + (host_type == fake_embedrt::kHostString ? text_of(static_cast<const char *>(address))
                                                                 : std::string("type ") + std::to_string(host_type)) +
           ")");
    return 0;
}

int ZRputdomio(short *, int, int host_type, int, const void *address)
{
    record("ZRputdomio(" + (host_type == fake_embedrt::kHostString ? text_of(static_cast<const char *>(address))
                                                                   : std::string("type ") + std::to_string(host_type)) +
           ")");
    return 0;
}

int ZRsyncup(const char *file, int line)
{
    record("ZRsyncup(" + text_of(file) + ", " + std::to_string(line) + ")");
    return script().syncup;
}

int ZRretinit(const char *, int)
{
    record("ZRretinit");
    fake_embedrt::rows.clear();
    // The run of an undefined repeat query leaves the scripted result in the queue. ZRexExec
    // returns 0, this loop gets no rows, ZRexDefine enters the ids, and the second run takes the
    // result. Taking it on the first run would leave the real one empty.
    if (!fake_embedrt::unknown_query && !script().results.empty()) {
        fake_embedrt::rows = script().results.front();
        script().results.pop_front();
    }
    fake_embedrt::next_row = 0;
    fake_embedrt::row = nullptr;
    return 0;
}

int ZRnextget(void)
{
    record("ZRnextget");
    if (fake_embedrt::next_row >= fake_embedrt::rows.size()) {
        fake_embedrt::row = nullptr;
        return 0;
    }
    // The pointer stays good because rows is not changed until the next ZRretinit or reset().
    fake_embedrt::row = &fake_embedrt::rows[fake_embedrt::next_row++];
    fake_embedrt::next_column = 0;
    return 1;
}

int ZRgetdomio(short *, int, int host_type, int length, void *address)
{
    record("ZRgetdomio(type " + std::to_string(host_type) + ", length " + std::to_string(length) + ")");
    return fake_embedrt::get_column(host_type, length, address);
}

int ZRflush(const char *, int)
{
    record("ZRflush");
    return 0;
}

int ZRsqFlush(const char *, int)
{
    record("ZRsqFlush");
    return 0;
}

int ZRxact(int code)
{
    record("ZRxact(" + std::to_string(code) + ")");
    return 0;
}

int ZRbreak(void)
{
    record("ZRbreak()");
    return 0;
}

int ZRsexec(void)
{
    // Makes the first ZRnexec return 0, so that a loop running while it returns 0 is entered at
    // least once. ZRexExec then decides: known ids end the loop, unknown ones bring another round.
    // Neither ZRsexec nor ZRnexec is recorded.
    fake_embedrt::retry_repeat = true;
    return 0;
}

int ZRnexec(void) { return fake_embedrt::retry_repeat ? 0 : 1; }

int ZRexExec(int, const char *name, int id1, int id2)
{
    record("ZRexExec(" + text_of(name) + ", " + std::to_string(id1) + ", " + std::to_string(id2) + ")");
    // A query is known by its two ids alone; the name is only recorded.
    fake_embedrt::unknown_query = fake_embedrt::session.defined.count({id1, id2}) == 0;
    fake_embedrt::retry_repeat = fake_embedrt::unknown_query;
    return fake_embedrt::unknown_query ? 0 : 1;
}

int ZRexDefine(int kind, const char *name, int id1, int id2)
{
    record("ZRexDefine(" + std::to_string(kind) + ", " + text_of(name) + ", " + std::to_string(id1) + ", " +
           std::to_string(id2) + ")");
    // Only kind 0 enters the ids, and only while errorno is 0. After a failed definition the next
    // ZRexExec finds the query unknown again.
    if (kind == 0 && script().items[fake_embedrt::kErrorNumber] == 0)
        fake_embedrt::session.defined.insert({id1, id2});
    return 0;
}

int32_t ZRlang(int32_t language)
{
    record("ZRlang(" + std::to_string(language) + ")");
    // The previous language is returned so that a caller can put it back.
    const int32_t previous = fake_embedrt::language;
    fake_embedrt::language = language;
    return previous;
}

void ZRmain(void) { record("ZRmain()"); }

int ZRLQshSetHandler(int kind, ZR_HANDLER_ROUTINE routine)
{
    record("ZRLQshSetHandler(" + std::to_string(kind) + ", " + (routine != nullptr ? "set" : "null") + ")");
    fake_embedrt::handlers[kind] = routine;
    return 0;
}

// ---- Errors and run-time items ---------------------------------------------

int ZRerrtest(void) { return script().items[fake_embedrt::kErrorNumber]; }

// Reading errorno does not clear it, so this and ZRerrtest give the same answer however often they
// are asked.
int ZRtest_err(void) { return script().items[fake_embedrt::kErrorNumber]; }

ZR_ERROR_FUNCTION ZRseterr(ZR_ERROR_FUNCTION function)
{
    record(function == nullptr ? "ZRseterr(null)" : "ZRseterr(routine)");
    const ZR_ERROR_FUNCTION before = fake_embedrt::error_function;
    fake_embedrt::error_function = function;
    return before;
}

int32_t ZRLQfrserror(int32_t number)
{
    record("ZRLQfrserror(" + std::to_string(number) + ")");
    if (fake_embedrt::error_function_takes)
        return 0;
    // The function ZRseterr installed is offered the error, as the run
    // time does.
    int32_t offered = number;
    // A zero from the function means it has dealt with the error, and the result is 0; otherwise,
    // or with no function installed, the number comes back. The function gets the address of a
    // copy, so changing it does not alter the result.
    return fake_embedrt::error_function != nullptr && fake_embedrt::error_function(&offered) == 0 ? 0
                                                                                                : number;
}

int ZRLQesEvStat(int mode, int wait)
{
    record("ZRLQesEvStat(" + std::to_string(mode) + ", " + std::to_string(wait) + ")");
    return 0;
}

int ZRfakeerr(int mode, int generic, int message, int, int count, void *a1, void *, void *, void *,
              void *)
{
    // Eight hexadecimal digits, the prefix and the terminator take 11 bytes, so any 32-bit number
    // fits. A message of 255 is recorded as "0xFF".
    char number[16];
    std::snprintf(number, sizeof number, "0x%X", static_cast<unsigned>(message));
    // Only the first message argument is recorded, and only when count is above 0; it must then be
    // a C string.
    record("ZRfakeerr(" + std::to_string(mode) + ", " + std::to_string(generic) + ", " + number +
           (count > 0 ? ", " + text_of(static_cast<const char *>(a1)) : std::string()) + ")");
    return 0;
}

int ZRLQisInqSqlio(short *, int, int host_type, int length, void *address, int item)
{
    // Appended directly rather than through record(), so an inquiry cannot set off a scripted
    // failure and change the errorno it may be asking for.
    calls().push_back("ZRLQisInqSqlio(item " + std::to_string(item) + ", type " +
                      std::to_string(host_type) + ", length " + std::to_string(length) + ")");
    if (item == fake_embedrt::kSavedState && host_type == fake_embedrt::kHostString)
        fake_embedrt::put_text(script().saved_state, length, address);
    else if (item == fake_embedrt::kEventName && host_type == fake_embedrt::kHostString && length > 0)
        fake_embedrt::put_text(fake_embedrt::event_name, length - 1, address);
    else if (host_type == fake_embedrt::kHostInteger && length == static_cast<int>(sizeof(int)))
        std::memcpy(address, &script().items[item], sizeof(int));
    return 0;
}

int ZRLQssSetSqlio(int item, short *, int, int host_type, int length, const void *address)
{
    if (item == fake_embedrt::kSavedState && host_type == fake_embedrt::kHostString) {
        script().saved_state = static_cast<const char *>(address);
        record("ZRLQssSetSqlio(item 10, " + script().saved_state + ")");
    } else if (host_type == fake_embedrt::kHostInteger && length == static_cast<int>(sizeof(int))) {
        int value = 0;
        std::memcpy(&value, address, sizeof value);
        record("ZRLQssSetSqlio(item " + std::to_string(item) + ", " + std::to_string(value) + ")");
        // Stored after record(), so when the item being set is errorno itself, the caller's value
        // wins over a scripted failure of this call.
        script().items[item] = value;
    }
    return 0;
}

// ---- Dynamic SQL and cursors -----------------------------------------------

int ZRsqExImmed(const char *text)
{
    record("ZRsqExImmed(" + text_of(text) + ")");
    return 0;
}

int ZRsqPrepare(int, const char *name, void *, int, const char *text)
{
    record("ZRsqPrepare(" + text_of(name) + ", " + text_of(text) + ")");
    return 0;
}

int ZRsqDescribe(int, const char *name, void *sqlda, int)
{
    record("ZRsqDescribe(" + text_of(name) + ")");
    // An sqld of 0 is how DESCRIBE reports a statement that is not a select, so callers see no
    // result columns.
    if (sqlda != nullptr)
        static_cast<SQLDA *>(sqlda)->sqld = 0;
    return 0;
}

int ZRsqExStmt(const char *name, int using_descriptor)
{
    record("ZRsqExStmt(" + text_of(name) + ", " + std::to_string(using_descriptor) + ")");
    return 0;
}

int ZRsqDaIn(int, SQLDA *sqlda)
{
    // Notes the descriptor as it stands at the call, since the caller may reuse it afterwards. An
    // sqld of 2 takes sqlvar[0] and sqlvar[1]; a negative one counts as 0, which keeps the range
    // from running backwards.
    fake_embedrt::input_area = {sqlda, sqlda->sqln, sqlda->sqld,
                                {sqlda->sqlvar, sqlda->sqlvar + std::max<short>(sqlda->sqld, 0)}};
    record("ZRsqDaIn(" + std::to_string(sqlda->sqld) + " of " + std::to_string(sqlda->sqln) + ")");
    return sqlda->sqld;
}

int ZRcsOpen(const char *name, int id1, int id2)
{
    record("ZRcsOpen(" + text_of(name) + ", " + std::to_string(id1) + ", " + std::to_string(id2) + ")");
    return 0;
}

int ZRcsQuery(const char *name, int id1, int id2)
{
    record("ZRcsQuery(" + text_of(name) + ", " + std::to_string(id1) + ", " + std::to_string(id2) + ")");
    return 0;
}

int ZRcsRetrieve(const char *name, int, int)
{
    record("ZRcsRetrieve(" + text_of(name) + ")");
    const auto scripted = script().cursor_rows.find(text_of(name));
    // A cursor with no scripted rows returns 0 and leaves the end-of-data item alone, unlike a
    // scripted one that has run out, which sets it to 1 below.
    if (scripted == script().cursor_rows.end())
        return 0;
    if (scripted->second.empty()) {
        script().items[fake_embedrt::kEndOfData] = 1;
        fake_embedrt::row = nullptr;
        return 0;
    }
    // The row is copied before pop_front destroys it in the script; the current row then points at
    // the copy, which lasts until the next fetch.
    fake_embedrt::cursor_row = scripted->second.front();
    scripted->second.pop_front();
    fake_embedrt::row = &fake_embedrt::cursor_row;
    fake_embedrt::next_column = 0;
    script().items[fake_embedrt::kEndOfData] = 0;
    return 1;
}

int ZRcsDaGet(int, SQLDA *)
{
    record("ZRcsDaGet");
    return 0;
}

int ZRcsGetio(short *indicator, int, int host_type, int length, void *address)
{
    record("ZRcsGetio(type " + std::to_string(host_type) + ", length " + std::to_string(length) + ")");
    // An indicator of 0 says the value is not null. It is set even when no column is left, so the
    // result tells whether a value arrived.
    if (indicator != nullptr)
        *indicator = 0;
    return fake_embedrt::get_column(host_type, length, address);
}

int ZRcsERplace(const char *name, int, int)
{
    record("ZRcsERplace(" + text_of(name) + ")");
    return 0;
}

int ZRcsERetrieve(void)
{
    record("ZRcsERetrieve");
    return 0;
}

int ZRcsClose(const char *name, int, int)
{
    record("ZRcsClose(" + text_of(name) + ")");
    return 0;
}

}  // extern "C"
