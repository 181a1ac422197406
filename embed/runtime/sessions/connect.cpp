// The connect of a session, where the embedded run time starts: the checks
// before a session exists, the session block with its id, name and datatype
// block, the settings and flags, the protocol client's connect, the exit
// routine, the end of the association and the start-up statements. CONNECT
// (ZRsqConnect) and the database-open statement (ZRtmzopen) come down to it.
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <portlayer/er.h>
#include <portlayer/pc.h>
#include <portlayer/pc.h>
#include <portlayer/si.h>
#include <portlayer/si.h>
#include <portlayer/st.h>

#include "sessions/connect_arguments.h"
#include "embed_protocol.h"
#include "eqdefc.h"
#include "eqsqlca.h"
#include "fe_start.h"
#include "runtime_calls.h"

namespace {

using embed::connect::Arguments;
using embed::connect::kMaxStrings;

constexpr int32_t kExitRegistered = 0x2;   // exit bit of the global block

// Query-trace kinds of ZRdbg_file.
constexpr int32_t kTracePrintQuery = 0x10;
constexpr int32_t kTraceSaveQuery = 0x400;
constexpr int32_t kTraceErrorQuery = 0x40;

constexpr int32_t kTraceOn = 1;   // the protocol and server traces

// The user flag of the next CONNECT: "-u" and at most 32 characters.
constexpr std::size_t kUserMax = 32;
std::array<char, 2 + kUserMax + 1> pending_user{};

// What the connect keeps to put back when it fails.
struct Before {
    ZR_LBQ_SESSION *block;
    int32_t options;   // without bit 0x4
};

// Ends the program after a failed connect, taking the forms system off
// the terminal first.
[[noreturn]] void end_program()
{
    ZR_LBQ_GDATA &forms = *ZRLIBQgdata;
    if (forms.gd_forms_active != 0) {
        if (forms.gd_forms_end != nullptr)
            forms.gd_forms_end(1);
        forms.gd_forms_active = 0;
    }
    PCexit(-1);
}

// Drops the new block (its error goes to the default block), makes the old
// block current again with that error, and restores the option word.
void give_up(const Before &before, ZR_LBQ_SESSION *block)
{
    ZRcgc_disconnect(&block->lq_cgc, 0);   // a record without association is only freed
    ZRlbqcb = block;
    ZRLQsdSessionDrop(block->lq_sid);
    ZRlbqcb = before.block;
    ZRLQcseCopySessionError(&ZRsvlbqcb->lq_error, &before.block->lq_error);
    ZRglbcb->lg_options = before.options;
}

// Whether another session uses the connection name already.
bool name_in_use(const ZR_LBQ_SESSION *block)
{
    if (block->lq_con_name == nullptr)
        return false;
    for (const ZR_LBQ_SESSION *s = ZRglbcb->lg_sessions; s != nullptr; s = s->lq_next)
        if (s != block && s->lq_con_name != nullptr &&
            std::strcmp(s->lq_con_name, block->lq_con_name) == 0)
            return true;
    return false;
}

// Names the new block: its database as given, and its connection name (a
// copy of the pending name, or the database name itself). False after
// reporting when there is no memory for them.
bool name_block(ZR_LBQ_SESSION *block, const char *database, bool pending_name)
{
    if (database != nullptr)
        block->lq_dbname = ZRSTalloc(database);
    block->lq_con_name = pending_name ? ZRSTalloc(ZRglbcb->lg_pending_name) : block->lq_dbname;
    if ((database == nullptr || block->lq_dbname != nullptr) &&
        (!pending_name || block->lq_con_name != nullptr))
        return true;
    embed::IdText id(block->lq_sid);
    ZRlocerr(ZR_GE_NO_MEMORY, E_LQ00BB_NO_SESSION_MEMORY, 0, 1, id.get());
    return false;
}

// The connect once the association exists: the exit routine, the traces,
// the protocol level, and the end of the association with the start-up
// statements (unless a WITH clause defers them).
void connected(ZR_LBQ_SESSION *block, const Before &before, const Arguments &arguments,
               int32_t level)
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    ZRqry_settle_modifiers(block->lq_cgc);
    if ((global.lg_exit_bits & kExitRegistered) == 0 && PCatexit(ZRlqExit) == OK)
        global.lg_exit_bits |= kExitRegistered;
    if ((global.lg_options & ZR_OPT_PRINTQRY) != 0)
        ZRdbg_file("", 0, kTracePrintQuery);
    else if ((global.lg_options & ZR_OPT_SAVEQUERY) != 0)
        ZRdbg_file("", 0, kTraceSaveQuery);
    else if ((global.lg_options & ZR_OPT_ERRORQRY) != 0)
        ZRdbg_file("", 0, kTraceErrorQuery);
    if ((global.lg_options & ZR_OPT_PRINTTRACE) != 0)
        ZRLQstfSvrTraceFile(kTraceOn);
    if ((before.options & ZR_OPT_CURRENT) == 0) {
        global.lg_protocol_level = level;
        global.lg_options |= ZR_OPT_LEVEL;
    }
    global.lg_options |= ZR_OPT_CURRENT;
    if ((global.lg_options & ZR_OPT_DEFERRED) == 0) {
        if (!arguments.inherited()) {
            global.lg_options |= ZR_OPT_DEFERRED;
            ZRsqParms(2, nullptr, 0, block->lq_dbname, 0);
            global.lg_options &= ~ZR_OPT_DEFERRED;
        } else {
            ZRsendlog(block->lq_dbname, 1);
        }
    }
    // A refused association has dropped the session by now.
    if ((global.lg_options & ZR_OPT_CURRENT) == 0 || ZRlbqcb == ZRsvlbqcb)
        return;
    ZRcgc_sole_session(block->lq_cgc, global.lg_session_count == 1 ? 1 : 0);
    block->lq_rowcount = -1;
}

void connect(int32_t statement_language, int32_t host_language,
             const char *const (&strings)[kMaxStrings])
{
    ZR_LBQ_GLOBAL &global = *ZRglbcb;
    if (ZR_SESSION_HOOK hook = global.lg_session_hook;
        hook != nullptr && hook(ZR_HOOK_CHECK, ZR_HOOK_CHECK_ACT, 0, 0, nullptr, 0) != 0) {
        ZRlocerr(ZR_GE_CONNECTION, E_LQ0001_CONNECT_FAILED, 0, 0);
        global.lg_options &= ~ZR_OPT_DEFERRED;   // no WITH clause follows a failed connect
        return;
    }
    ZRmain();

    const Before before{ZRlbqcb, global.lg_options & ~ZR_OPT_DEFERRED};
    int32_t id = global.lg_pending_sid;
    global.lg_pending_sid = 0;
    const bool id_zero = (global.lg_pending_flags & ZR_PF_ZERO_ID) != 0;
    const bool name_given = (global.lg_pending_flags & ZR_PF_NAME) != 0;
    global.lg_pending_flags &= ~(ZR_PF_ZERO_ID | ZR_PF_NAME);
    if (id_zero) {
        ZRlocerr(ZR_GE_STATE, E_LQ00BC_ID_ZERO, 0, 0);
        global.lg_options = before.options;
        return;
    }

    ZR_LBQ_SESSION *old_block = before.block;
    old_block->lq_error.err_number = 0;
    int32_t level = global.lg_protocol_level;

    if (ZRUGinit() != 0 || (ZRsvlbqcb->lq_adf == nullptr && ZRLQasAdfcbSetup() != 0)) {
        ZRabort();
        PCexit(-1);
    }
    const bool make_name = (id != 0 && !name_given) || id == ZR_SID_CHOOSE;

    if (ZRLQsnSessionNew(&id) == 0) {
        // The old block stays current, and usable, with the error in the
        // default block as well.
        old_block->lq_dml = ZR_DML_DRAL;
        ZRLQcseCopySessionError(&old_block->lq_error, &ZRsvlbqcb->lq_error);
        global.lg_options = before.options;
        return;
    }
    if (make_name)
        std::snprintf(global.lg_pending_name, sizeof global.lg_pending_name, "zr%d", id);

    ZR_LBQ_SESSION *block = global.lg_sessions;
    old_block->lq_dml = ZR_DML_DRAL;
    ZRlbqcb = block;
    block->lq_sqlca = old_block->lq_sqlca;
    block->lq_error.err_mode = old_block->lq_error.err_mode;
    block->lq_sqlcode = old_block->lq_sqlcode;
    block->lq_sid = id;
    ZRlang(host_language);
    block->lq_dml = statement_language;

    if (ZRLQasAdfcbSetup() != 0 || ZRcgc_alloc_cgc(&block->lq_cgc, ZRhdl_gca) != 0) {
        give_up(before, block);
        return;
    }

    ZRLQreReadEmbed();
    ZRLQpeProcEmbed();

    Arguments arguments;
    arguments.parse(strings, block->lq_adf, ZRsvlbqcb->lq_adf);
    if (arguments.e_flag())
        block->lq_flags |= ZR_SF_E_FLAG;
    if (arguments.inherited())
        global.lg_options = (global.lg_options & ~ZR_OPT_DEFERRED) | ZR_OPT_HANDED_OVER;
    if ((global.lg_options & ZR_OPT_PRINTGCA) != 0)
        ZRLQgstGcaSetTrace(kTraceOn);

    const char *database = arguments.database();
    bool failed = arguments.refused();
    if (!failed && (database != nullptr || arguments.inherited())) {
        if (!name_block(block, database, name_given || make_name)) {
            give_up(before, block);
            return;
        }
        if (!arguments.inherited() && name_in_use(block)) {
            ZRlocerr(ZR_GE_BAD_STATEMENT, E_LQ0041_NAME_IN_USE, 0, 1, block->lq_con_name);
            give_up(before, block);
            return;
        }
        std::array<char, ZR_CGC_TARGET_SIZE> target{};
        if (database != nullptr)
            STlcopy(database, target.data(), ZR_CGC_TARGET_MAX);
        const int32_t sole = global.lg_session_count == 1 ? 1 : 0;
        const int32_t send_zone = (global.lg_embed_bits & ZR_ES_NOTIMEZONE) == 0 ? 1 : 0;
        if (ZRcgc_connect(arguments.count(), arguments.flags(), statement_language, sole, &level,
                          arguments.inherited() ? 0 : 1, send_zone, target.data(), block->lq_adf, 0,
                          ZRhdl_gca, &block->lq_cgc, arguments.local_user(),
                          arguments.local_password(), arguments.remote_user(),
                          arguments.remote_password()) == 0) {
            connected(block, before, arguments, level);
            return;
        }
        failed = true;
    }

    if (!failed) {
        char nothing[] = "";
        ZRlocerr(ZR_GE_BAD_STATEMENT, E_LQ0006_NO_DATABASE, 0, 1, nothing);
    } else if (block->lq_error.err_number == 0) {
        ZRlocerr(ZR_GE_CONNECTION, E_LQ0001_CONNECT_FAILED, 0, 0);
    }
    const bool no_exit = arguments.no_exit();
    give_up(before, block);
    if (!no_exit)
        end_program();
}

// The strings of a call, nulls after the last.
using Strings = const char *[kMaxStrings];

}  // namespace

extern "C" {

void ZRdbconnect(int32_t statement_language, int32_t host_language, const char *s1,
                 const char *s2, const char *s3, const char *s4, const char *s5, const char *s6,
                 const char *s7, const char *s8, const char *s9, const char *s10,
                 const char *s11, const char *s12, const char *s13, const char *s14,
                 const char *s15, const char *s16)
{
    const Strings strings = {s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13, s14, s15, s16};
    connect(statement_language, host_language, strings);
}

int ZRtmzopen(int host_language, ...)
{
    // The list ends at its first null: nothing after it may be read.
    Strings strings = {};
    va_list list;
    va_start(list, host_language);
    for (std::size_t i = 0; i < kMaxStrings; ++i) {
        strings[i] = va_arg(list, const char *);
        if (strings[i] == nullptr)
            break;
    }
    va_end(list);
    connect(ZR_DML_DRAL, host_language, strings);
    return 0;
}

int ZRsqUser(const char *user)
{
    pending_user.fill('\0');
    if (user != nullptr) {
        pending_user[0] = '-';
        pending_user[1] = 'u';
        STlcopy(user, pending_user.data() + 2, kUserMax);
    }
    return 0;
}

int ZRsqConnect(int host_language, const char *target, const char *s1, const char *s2,
                const char *s3, const char *s4, const char *s5, const char *s6,
                const char *s7, const char *s8, const char *s9, const char *s10,
                const char *s11, const char *s12, const char *s13)
{
    // The statement's SQLCA and language, as ZRsqInit left them.
    ZR_LBQ_SESSION *const statement_block = ZRlbqcb;
    ZRSQLCA *const sqlca = statement_block->lq_sqlca;
    const bool sql_mode = sqlca != nullptr && statement_block->lq_dml == ZR_DML_SQL;

    std::array<char, sizeof pending_user> user = pending_user;
    pending_user.fill('\0');
    const char *user_flag = user[0] != '\0' ? user.data() : nullptr;
    const char *const given[] = {s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11, s12, s13};
    Strings strings = {target, "-$"};
    std::size_t next = 2;
    if (user_flag != nullptr)
        strings[next++] = user_flag;
    for (const char *s : given)
        if (next < kMaxStrings)
            strings[next++] = s;
    connect(ZR_DML_SQL, host_language, strings);

    ZR_LBQ_SESSION *const block = ZRlbqcb;
    const int32_t number = block->lq_error.err_number;
    if (sql_mode && number != 0 && sqlca->sqlcode == 0) {
        // An error the SQLCA does not show yet: it fails the CONNECT.
        block->lq_sqlca = sqlca;
        block->lq_dml = ZR_DML_SQL;
        ZRLQdaSIsetItem(1, "08001");
        ZRsqSetSqlCode(number < 0 ? number : -number);
        sqlca->sqlerrd[0] = block->lq_error.err_other;
    }
    // While a WITH clause follows, the statement stays SQL for its items.
    if ((block->lq_flags & ZR_SF_RETRY_REPEAT) == 0 &&
        (ZRglbcb->lg_options & ZR_OPT_DEFERRED) == 0)
        block->lq_dml = ZR_DML_DRAL;
    return 0;
}

void ZRmain(void)
{
    if (SIisopen(stdout) == 1 || SIeqinit() == OK)
        return;
    CL_ERR_DESC failure{SI_CANT_OPEN, errno, {}};
    int32_t language = 0;
    ERlangcode(nullptr, &language);
    std::array<char, 1000> text{};
    std::array<char, 1000> reason{};
    char routine[] = "ZRmain";
    ER_ARGUMENT argument{-1, routine};
    int32_t length = 0;
    CL_ERR_DESC lookup{};
    if (ERlookup(E_LQ0211_NO_STANDARD_STREAMS, nullptr, 0, nullptr, text.data(),
                 static_cast<int32_t>(text.size()), language, &length, &lookup, 1, &argument) != OK)
        std::snprintf(text.data(), text.size(), "E_LQ0211 %s: the standard streams cannot be opened.",
                      routine);
    if (ERlookup(0, &failure, 0, nullptr, reason.data(), static_cast<int32_t>(reason.size()),
                 language, &length, &lookup, 0, nullptr) != OK)
        std::snprintf(reason.data(), reason.size(), "%s", std::strerror(failure.errnum));
    std::fprintf(stderr, "%s\n%s\n", text.data(), reason.data());
    PCexit(-1);
}

}  // extern "C"
