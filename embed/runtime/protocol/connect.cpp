// Opening a session's association: the hunt for the server (the node's
// alternatives from a random start, once each per pass, as many passes as
// ZR_CONNECT_RETRIES allows), the level and buffer size agreed, the session
// parameters in GCA_MD_ASSOC and the server's answer to them (the tail). A
// child given "-X" and a saved name restores its parent's association.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <portlayer/id.h>
#include <portlayer/me.h>
#include <portlayer/mhrand.h>
#include <portlayer/nm.h>
#include <portlayer/pcproc.h>
#include <portlayer/tmstr.h>

#include "embed_host_values.h"
#include "protocol_client.h"

namespace {

using namespace embed::protocol;

constexpr std::size_t kMaxAlternatives = 17;
constexpr std::size_t kAlternativeMax = 63;        // characters of one alternative
constexpr int32_t kServerProtoBits = AD_DECIMAL_PROTO | AD_BYTE_PROTO | ZR_LONG_PROTO;
constexpr int64_t kLargestBuffer = GCA_FRAME_MAX_DATA + GCA_FRAME_HEADER_SIZE;

std::string stamp()
{
    char text[TM_SIZE_STAMP];
    TMstr(nullptr, text);
    return text;
}

std::string_view setting(const char *name)
{
    char *value = nullptr;
    NMgtAt(name, &value);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

struct Tries {
    int32_t count = 1;
    bool sleep = false;
};

// The tries of ZR_CONNECT_RETRIES: a number of at least 1, then nothing or
// one "d" or "D" (sleep between passes). Nothing after raising the error.
std::optional<Tries> connect_tries(ZR_CGC_CONN &conn)
{
    const std::string_view value = setting("ZR_CONNECT_RETRIES");
    if (value.empty())
        return Tries{};
    std::size_t digits = 0;
    int64_t count = 0;
    while (digits < value.size() && std::isdigit(static_cast<unsigned char>(value[digits])) &&
           count <= INT32_MAX)
        count = count * 10 + (value[digits++] - '0');
    const std::string shown(value);
    if (digits == 0 || count < 1 || count > INT32_MAX) {
        connection_log("ZR_CONNECT_RETRIES value '%s' isn't a good number\n", shown.c_str());
        ZRcc1_util_error(&conn, 1, E_LC0035_RETRIES_NUMBER, 1, shown.c_str(), nullptr, nullptr,
                         nullptr);
        return std::nullopt;
    }
    const std::string_view rest = value.substr(digits);
    if (!rest.empty() && rest != "d" && rest != "D") {
        connection_log("ZR_CONNECT_RETRIES value '%s' doesn't end with [d|D]\n", shown.c_str());
        ZRcc1_util_error(&conn, 1, E_LC0036_RETRIES_END, 1, shown.c_str(), nullptr, nullptr,
                         nullptr);
        return std::nullopt;
    }
    return Tries{static_cast<int32_t>(count), !rest.empty()};
}

// The node's alternatives: the comma list of the path variable, at most
// 17; one that is too long for its slot is skipped, never cut into another
// name. No list (or nothing left) gives one empty entry: the target itself.
std::vector<std::string> alternatives(std::string_view list)
{
    std::vector<std::string> entries;
    if (!list.empty()) {
        std::size_t at = 0;
        while (entries.size() < kMaxAlternatives) {
            const std::size_t comma = std::min(list.find(',', at), list.size());
            const std::string entry(list.substr(at, comma - at));
            if (entry.size() > kAlternativeMax)
                connection_log("Alternative '%s' is longer than %zu characters, skipped\n",
                               entry.c_str(), kAlternativeMax);
            else
                entries.push_back(entry);
            if (comma >= list.size())
                break;
            at = comma + 1;
        }
    }
    if (entries.empty())
        entries.emplace_back();
    return entries;
}

// Where the connect stands with the communication library, so that a
// failure ends exactly what was begun.
struct Attempt {
    ZR_CGC_CONN *&conn;
    bool associated = false;
    bool initiated = false;

    // Ends the association, or the library that this connect started, and
    // frees the record: the connect fails.
    int32_t give_up()
    {
        if (associated) {
            ZRcc3_discon_service(conn);
        } else if (initiated) {
            GCA_TERMINATE_BLOCK terminate{};
            ZRgca_terminate(&terminate);
        }
        free_connection(conn);
        return 1;
    }

    // Ends the association of an attempt that failed, so the hunt goes on.
    void drop_association()
    {
        GCA_DISASSOC_BLOCK disassoc{};
        ZRgca_disassoc(&disassoc, conn->cg_assoc_id);
        conn->cg_assoc_id = -1;
        associated = false;
    }
};

// The message memory for the agreed buffer size and the formatted send
// buffer; false after raising the error (the record is unchanged then).
bool set_up_buffers(ZR_CGC_CONN &conn)
{
    int32_t status = 0;
    const int64_t size = 2 * static_cast<int64_t>(conn.cg_buffer_size) + ZR_CGC_MEMORY_EXTRA;
    auto *memory = static_cast<char *>(ZRMEreqmem(0, static_cast<uint32_t>(size), 1, &status));
    if (memory == nullptr) {
        const NumberText text(status);
        ZRcc1_util_error(&conn, 1, E_LC0014_NO_MEMORY, 1, text.get(), nullptr, nullptr, nullptr);
        connection_log("MEreqmem failed\n");
        return false;
    }
    GCA_FORMAT_BLOCK format{};
    if (ZRgca_format(&format, memory, conn.cg_buffer_size) != 0) {
        const StatusText text(format.head);
        MEfree(memory);
        fault(conn, E_LC0001_SERVICE_FAILED, {"GCA_FORMAT", text.get()});
        connection_log("GCA FORMAT failed\n");
        return false;
    }
    if (conn.cg_memory != nullptr)
        MEfree(conn.cg_memory);
    conn.cg_memory = memory;
    conn.cg_send_data = static_cast<char *>(format.data_area);
    conn.cg_send_size = format.data_size;
    conn.cg_send_used = 0;
    conn.cg_recv_buffer = memory + conn.cg_buffer_size;
    conn.cg_recv_size = conn.cg_buffer_size;
    conn.cg_text = memory + 2 * static_cast<int64_t>(conn.cg_buffer_size);
    conn.cg_text_length = 0;
    conn.cg_text_capacity = ZR_CGC_TEXT_CAPACITY;
    return true;
}

// After the level is known: the trace starts over, and from level 60 the
// session's datatype block learns what the server takes.
void agree_level(ZR_CGC_CONN &conn, ADF_CB *adf_cb)
{
    if (conn.cg_trace.ct_writer != nullptr) {
        conn.cg_trace.ct_level = conn.cg_level;
        conn.cg_trace.ct_last_type = 0;
        conn.cg_trace.ct_hold_used = 0;
        conn.cg_trace.ct_value_index = 0;
    }
    if (conn.cg_level >= 60 && adf_cb != nullptr)
        adf_cb->adf_proto_level |= kServerProtoBits;
}

// Reads up to GCA_ACCEPT; the type of the message the read ended on.
int32_t read_to_accept(ZR_CGC_CONN &conn)
{
    conn.cg_msg_flags |= ZR_CGM_CONNECTING;
    conn.cg_recv_type = 0;
    while (ZRcgc_read_results(&conn, 1, GCA_ACCEPT) != 0) {
    }
    return conn.cg_recv_type;
}

void ended_on(ZR_CGC_CONN &conn, int32_t type)
{
    const TypeName name(type);
    fault(conn, E_LC0010_CONNECT_READ, {name.get()});
}

// Starts the communication library for the process's only session, with
// the size of the buffers it advises; false after raising the error.
bool initiate_library(ZR_CGC_CONN &conn, Attempt &attempt, ADF_CB *adf_cb, int32_t &size)
{
    GCA_INITIATE_BLOCK block{};
    if (ZRgca_initiate(&block, adf_cb, &size) != 0) {
        const StatusText text(block.head);
        fault(conn, E_LC0001_SERVICE_FAILED, {"GCA_INITIATE", text.get()});
        attempt.initiated = true;   // the library may hold a half start
        return false;
    }
    attempt.initiated = true;
    return true;
}

// Who the request speaks for: the process's user unless a local user and
// password are both given, and the remote user and password when given.
struct Login {
    char process_user[ID_NAME_SIZE] = {};
    const char *user = nullptr;
    const char *password = nullptr;
    const char *remote = nullptr;
    const char *remote_password = nullptr;

    Login(const char *local_user, const char *local_password, const char *remote_user,
          const char *remote_password_given)
    {
        const bool local_login = local_user != nullptr && local_user[0] != '\0' &&
                                 local_password != nullptr && local_password[0] != '\0';
        if (!local_login)
            IDname(process_user, sizeof process_user);
        user = local_login ? local_user : process_user;
        password = local_login ? local_password : nullptr;
        remote = remote_user != nullptr && remote_user[0] != '\0' ? remote_user : nullptr;
        remote_password = remote != nullptr ? remote_password_given : nullptr;
    }
};

// Where the hunt for the server looks: the target's node and database, the
// node's path variable and its alternatives, the tries, a server named by
// ZR_DBMS_SERVER, and the parent's saved association of a child given -X.
struct Hunt {
    std::string node;
    std::string database;
    std::string original;
    std::string symbol;
    std::string shown_node;
    std::string direct;
    std::vector<std::string> entries;
    Tries tries;
    const char *saved = nullptr;
};

// How one try of the hunt ended: at the server, at the next alternative,
// or with the connect failed (given up).
enum class Reached { server, next, failed };

// One try of an alternative: the request, the level and buffer size
// agreed, and the read up to GCA_ACCEPT. The last try of the hunt reports
// a failed request and ends the library with the association.
Reached try_alternative(ZR_CGC_CONN &conn, Attempt &attempt, const Hunt &hunt,
                        const std::string &entry, const Login &login, int32_t size,
                        ADF_CB *adf_cb, bool last)
{
    conn.cg_flags = 0;
    conn.cg_msg_flags = 0;
    const std::string partner = !hunt.direct.empty() ? hunt.direct
                                : !entry.empty()     ? hunt.node + entry + "::" + hunt.database
                                                     : hunt.original;
    connection_log("Trying %s at %s ...\n", hunt.shown_node.c_str(), stamp().c_str());
    GCA_REQUEST_BLOCK request{};
    const int32_t status =
        ZRgca_request(&request, partner.c_str(), login.user, login.password, login.remote,
                      login.remote_password, hunt.direct.empty() ? 0 : 1);
    const GCA_HEAD head = request.head;
    const int32_t association = request.assoc_id;
    const int32_t advised = request.buffer_size;
    const int32_t agreed = request.agreed_level;
    request = GCA_REQUEST_BLOCK{};   // no pointer to a password stays behind
    if (status != 0) {
        if (last) {
            const StatusText text(head);
            fault(conn, E_LC0001_SERVICE_FAILED, {"GCA_REQUEST", text.get()});
            conn.cg_assoc_id = -1;
            ZRcc3_discon_service(&conn);
            attempt.initiated = false;   // ended with the library
        }
        connection_log("Failed GCA_REQUEST\n");
        return Reached::next;
    }
    attempt.associated = true;
    conn.cg_assoc_id = association;
    conn.cg_level = agreed;
    // The larger of the advised size and the smallest buffer, within
    // what one frame can need.
    const int64_t smallest = std::min<int64_t>(int64_t{size} + ZR_CGC_MEMORY_EXTRA, kLargestBuffer);
    conn.cg_buffer_size = static_cast<int32_t>(std::clamp<int64_t>(advised, smallest, kLargestBuffer));
    agree_level(conn, adf_cb);
    if (!set_up_buffers(conn))
        return Reached::failed;
    const int32_t type = read_to_accept(conn);
    if (type != GCA_ACCEPT) {
        ended_on(conn, type);
        connection_log("Failed read_results\n");
        attempt.drop_association();
        return Reached::next;
    }
    return Reached::server;
}

// The hunt: each pass tries the alternatives once from a random start
// (a child given -X restores its parent's association instead), with a
// pause between later passes when the tries ask for one.
Reached hunt_server(ZR_CGC_CONN &conn, Attempt &attempt, const Hunt &hunt, const Login &login,
                    int32_t size, ADF_CB *adf_cb, char *target)
{
    int32_t passes = 0;
    for (int32_t pass = 0; pass < hunt.tries.count; ++pass) {
        passes = pass + 1;
        const std::size_t count = hunt.entries.size();
        const std::size_t start =
            std::min(static_cast<std::size_t>(MHrand() * static_cast<double>(count)), count - 1);
        if (count >= 2)
            connection_log("Try %d, hunt starting at %s element %zu: '%s'\n", pass + 1,
                           hunt.symbol.c_str(), start, hunt.entries[start].c_str());
        if (hunt.tries.sleep && pass > 1) {
            const uint32_t pause = static_cast<uint32_t>(pass + 1) * 1000u;
            connection_log("We'll go into a %u msec sleep now...\n", pause);
            PCsleep(pause);
        }
        for (std::size_t step = 0; step < count; ++step) {
            if (hunt.saved != nullptr)
                return ZRcc2_connect_restore(&conn, hunt.saved, size, target) != 0 ? Reached::failed
                                                                                  : Reached::server;
            const std::string &entry = hunt.entries[(start + step) % count];
            const bool last = pass + 1 == hunt.tries.count && step + 1 == count;
            const Reached reached =
                try_alternative(conn, attempt, hunt, entry, login, size, adf_cb, last);
            if (reached != Reached::next)
                return reached;
        }
    }
    connection_log("Connection failed after %d attempt(s), max tries %d.\n", passes,
                   hunt.tries.count);
    return Reached::next;
}

// After the server accepted: an inherited association takes the agreed
// level and its buffers; a new one sends the session parameters in
// GCA_MD_ASSOC, reads the server's answer (unless kept open) and asks for
// the association's attributes. 0, or 1 when the connect failed.
int32_t open_session(ZR_CGC_CONN **connp, Attempt &attempt, int32_t flag_count, char **flags,
                     int32_t language, int32_t keep_open, int32_t send_time_zone, char *target,
                     ADF_CB *adf_cb)
{
    ZR_CGC_CONN &conn = **connp;
    if ((conn.cg_flags & ZR_CG_INHERITED) != 0) {
        agree_level(conn, adf_cb);
        if (!set_up_buffers(conn))
            return attempt.give_up();   // the parent's association stays the parent's
        return 0;
    }
    ZRcgc_init_msg(&conn, GCA_MD_ASSOC, language, 0);
    conn.cg_msg_flags |= ZR_CGM_CONNECTING;
    if (ZRcc1_connect_params(&conn, flag_count, flags, keep_open, send_time_zone, adf_cb, target) != 0) {
        connection_log("Failed GCA_MD_ASSOC, returning FAIL\n");
        return attempt.give_up();
    }
    if (keep_open == 0 && ZRcgc_tail_connect(connp) != 0) {
        connection_log("Failed tail_connect, returning FAIL.\n");
        return 1;
    }
    GCA_ATTRIBS_BLOCK attribs{};
    if (ZRgca_attribs(&attribs, conn.cg_assoc_id) != 0) {
        const StatusText text(attribs.head);
        fault(conn, E_LC0001_SERVICE_FAILED, {"GCA_ATTRIBS", text.get()});
        connection_log("GCA_ATTRIBS failed\n");
        return attempt.give_up();
    }
    if ((attribs.flags & 0x1) != 0)
        conn.cg_flags |= ZR_CG_ATTRIBUTE;
    return 0;
}

}  // namespace

extern "C" {

int32_t ZRcgc_connect(int32_t flag_count, char **flags, int32_t language, int32_t initiate,
                      int32_t *library_size, int32_t keep_open, int32_t send_time_zone,
                      char *target, ADF_CB *adf_cb, int32_t, ZR_CGC_CALLBACK callback,
                      ZR_CGC_CONN **connp, const char *local_user, const char *local_password,
                      const char *remote_user, const char *remote_password)
{
    if (connp == nullptr || *connp == nullptr)
        return 1;
    connection_log_start();
    Attempt attempt{*connp};
    ZR_CGC_CONN &conn = **connp;
    conn.cg_language = language;
    conn.cg_callback = callback;
    conn.cg_sole_session = initiate != 0 ? 1 : 0;
    conn.cg_level = ZR_GCA_INITIATE_LEVEL;
    int32_t size = library_size != nullptr ? *library_size : 0;
    if (initiate != 0) {
        if (!initiate_library(conn, attempt, adf_cb, size))
            return attempt.give_up();
        if (library_size != nullptr)
            *library_size = size;
    }

    Hunt hunt;
    for (int32_t i = 0; i < flag_count && flags != nullptr; ++i)
        if (flags[i] != nullptr && std::strncmp(flags[i], "-X", 2) == 0)
            hunt.saved = flags[i] + 2;

    const std::string_view whole = target != nullptr ? std::string_view(target) : "";
    const std::size_t split = whole.find("::");
    hunt.node = split == std::string_view::npos ? std::string_view() : whole.substr(0, split);
    hunt.database = split == std::string_view::npos ? whole : whole.substr(split + 2);
    hunt.original = whole;

    const std::optional<Tries> tries = connect_tries(conn);
    if (!tries)
        return attempt.give_up();
    hunt.tries = *tries;

    hunt.symbol = "ZR_" + hunt.node + "_PATH";
    std::transform(hunt.symbol.begin(), hunt.symbol.end(), hunt.symbol.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    const std::string path(setting(hunt.symbol.c_str()));
    hunt.shown_node = hunt.node.empty() ? "local vnode" : hunt.node;
    if (!hunt.node.empty())
        connection_log("_Want to connect to vnode:%s, database:%s\n", hunt.node.c_str(),
                       hunt.database.c_str());
    else
        connection_log("Want to connect to local vnode, database:%s\n", hunt.database.c_str());
    connection_log("symbol '%s'='%s', max_tries %d, retry_delay %s\n", hunt.symbol.c_str(),
                   path.c_str(), hunt.tries.count, hunt.tries.sleep ? "ON" : "OFF");
    hunt.entries = alternatives(path);

    const Login login(local_user, local_password, remote_user, remote_password);
    hunt.direct = setting("ZR_DBMS_SERVER");

    if (hunt_server(conn, attempt, hunt, login, size, adf_cb, target) != Reached::server)
        return attempt.give_up();
    if (open_session(connp, attempt, flag_count, flags, language, keep_open, send_time_zone,
                     target, adf_cb) != 0)
        return 1;
    connection_log("Connected to %s at %s.\n", hunt.shown_node.c_str(), stamp().c_str());
    return 0;
}

int32_t ZRcgc_tail_connect(ZR_CGC_CONN **connp)
{
    if (connp == nullptr || *connp == nullptr)
        return 1;
    ZR_CGC_CONN &conn = **connp;
    conn.cg_msg_flags |= ZR_CGM_CONNECTING;
    ZRcgc_end_msg(&conn);
    // The message carried the session's passwords.
    if (conn.cg_send_data != nullptr && conn.cg_send_size > 0)
        std::memset(conn.cg_send_data, 0, static_cast<std::size_t>(conn.cg_send_size));
    const int32_t type = read_to_accept(conn);
    conn.cg_msg_flags &= ~ZR_CGM_CONNECTING;
    const bool lost = (conn.cg_flags & ZR_CG_LINK_LOST) != 0;
    if (!lost && type == GCA_ACCEPT)
        return 0;
    // A refusal has raised its own error, a lost link its fault.
    if (!lost && type != GCA_REJECT)
        ended_on(conn, type);
    ZRcc3_discon_service(&conn);
    free_connection(*connp);
    return 1;
}

}  // extern "C"
