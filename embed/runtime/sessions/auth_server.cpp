// The authentication server loop: a program runs as an authentication
// server by calling one of the three entries with its mechanism name and
// its own check routine. The server publishes management objects, registers
// with the communication library at a private socket and listens; requests
// arrive as writes to the authenticate objects, whose set routines call the
// check routine and count its answers. Only a writer of the server's own
// user (or root) can stop it through the shutdown object.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <commsvc/gca.h>
#include <portlayer/me.h>
#include <portlayer/mo.h>
#include <portlayer/pc.h>

#include "embed_statements.h"

namespace {

constexpr size_t kAddressMax = 15;     // the listen address kept for server_id
constexpr size_t kMechanismMax = 20;

// Request layouts: one kind character, three not read, then fixed fields.
constexpr char kRoleKind = '0';
constexpr char kUserKind = '1';
constexpr size_t kFieldsStart = 4;
constexpr size_t kUserFields[] = {32, 32, 24};
constexpr size_t kRoleFields[] = {32, 32, 32, 24};
constexpr int32_t kSetFailed = 1;   // a set routine's refusal

constexpr int32_t kInitiateLevel = 61;
constexpr int32_t kInitiateFlags = 12;
constexpr int32_t kInitiateModifiers = 4;

// The process-wide server state: the program's routines (one set), the
// published texts and the counters. Never reset.
struct AuthServer {
    ZR_USER_CHECK user_check = nullptr;
    ZR_USER_CHECK3 user_check3 = nullptr;
    ZR_ROLE_CHECK role_check = nullptr;
    char listen_address[kAddressMax + 1] = "";
    char mechanism[kMechanismMax + 1] = "";
    int32_t role_success = 0;
    int32_t role_failure = 0;
    int32_t user_success = 0;
    int32_t user_failure = 0;
};
AuthServer server;

// To standard error: "ZRAUTH: mechanism: text", with a failing status
// after it when not 0.
void ZRauth_print(const char *text, int32_t status = 0)
{
    if (status == 0)
        std::fprintf(stderr, "ZRAUTH: %s: %s\n", server.mechanism, text);
    else
        std::fprintf(stderr, "ZRAUTH: %s: %s: error %d (x%x)\n", server.mechanism, text, status,
                     static_cast<unsigned>(status));
}

// Keeps the first characters of `text` that fit `to`, NUL-ended.
template <size_t N>
void keep_text(char (&to)[N], const char *text)
{
    const size_t length = strnlen(text, N - 1);
    std::memcpy(to, text, length);
    to[length] = '\0';
}

// NUL-ended copies of a request's fields, wiped when they go: they hold
// passwords.
template <size_t N>
class Fields {
public:
    Fields(const char *bytes, const size_t (&widths)[N])
    {
        size_t offset = kFieldsStart;
        for (size_t i = 0; i < N; ++i) {
            std::memcpy(copies_[i], bytes + offset, widths[i]);
            copies_[i][widths[i]] = '\0';
            offset += widths[i];
        }
    }
    ~Fields() { explicit_bzero(copies_, sizeof copies_); }
    Fields(const Fields &) = delete;
    Fields &operator=(const Fields &) = delete;

    // Field n, counted from 1.
    char *operator[](size_t n) { return copies_[n - 1]; }

    static constexpr size_t length(const size_t (&widths)[N])
    {
        size_t total = kFieldsStart;
        for (size_t width : widths)
            total += width;
        return total;
    }

private:
    char copies_[N][33] = {};
};

// A request of `kind` that holds its whole layout.
bool well_formed(int32_t length, const char *bytes, char kind, size_t layout)
{
    return bytes != nullptr && length >= 0 && static_cast<size_t>(length) >= layout &&
           bytes[0] == kind;
}

int32_t count_outcome(bool granted, int32_t &success, int32_t &failure)
{
    ++(granted ? success : failure);
    return granted ? 0 : kSetFailed;
}

int32_t role_authenticate(int32_t, int32_t, void *, int32_t length, char *bytes)
{
    if (!well_formed(length, bytes, kRoleKind, Fields<4>::length(kRoleFields))) {
        ZRauth_print("Invalid/bogus value passed for role authentication");
        return kSetFailed;
    }
    Fields<4> fields(bytes, kRoleFields);
    const bool granted =
        server.role_check != nullptr && server.role_check(fields[1], fields[3], fields[4]) != 0;
    return count_outcome(granted, server.role_success, server.role_failure);
}

int32_t user_authenticate(int32_t, int32_t, void *, int32_t length, char *bytes)
{
    if (!well_formed(length, bytes, kUserKind, Fields<3>::length(kUserFields))) {
        ZRauth_print("Invalid/bogus value passed for user authentication");
        return kSetFailed;
    }
    Fields<3> fields(bytes, kUserFields);
    bool granted = false;
    if (server.user_check != nullptr) {
        granted = server.user_check(fields[1], fields[3]) != 0;
    } else if (server.user_check3 != nullptr) {
        const bool other = fields[2][0] != '\0' && std::strcmp(fields[2], fields[1]) != 0;
        granted = server.user_check3(fields[1], other ? fields[2] : nullptr, fields[3]) != 0;
    }
    return count_outcome(granted, server.user_success, server.user_failure);
}

int32_t shutdown_server(int32_t, int32_t, void *, int32_t, char *)
{
    ZRauth_print("Authentication server shutting down");
    PCexit(0);
}

constexpr int32_t kReadAll = 0x2492;
constexpr int32_t kWriteAll = 0x6db6;
constexpr int32_t kWriteHighest = 0x6492;

// The server's management objects; the shutdown object is listed twice.
MO_CLASS_DEF classes[] = {
    {0, "exp.sysctl.auth_server.server_id", kAddressMax + 1, kReadAll, nullptr, 0, MOstrget,
     MOnoset, server.listen_address, MOcdata_index},
    {0, "exp.sysctl.auth_server.auth_mechanism", kMechanismMax + 1, kReadAll, nullptr, 0,
     MOstrget, MOnoset, server.mechanism, MOcdata_index},
    {0, "exp.sysctl.auth_server.role_authenticate", 1, kWriteAll, nullptr, 0, MOzeroget,
     role_authenticate, nullptr, MOcdata_index},
    {0, "exp.sysctl.auth_server.role_success", 4, kReadAll, nullptr, 0, MOintget, MOnoset,
     &server.role_success, MOcdata_index},
    {0, "exp.sysctl.auth_server.role_failure", 4, kReadAll, nullptr, 0, MOintget, MOnoset,
     &server.role_failure, MOcdata_index},
    {0, "exp.sysctl.auth_server.shutdown", 1, kWriteHighest, nullptr, 0, MOzeroget,
     shutdown_server, nullptr, MOcdata_index},
    {0, "exp.sysctl.auth_server.user_authenticate", 1, kWriteAll, nullptr, 0, MOzeroget,
     user_authenticate, nullptr, MOcdata_index},
    {0, "exp.sysctl.auth_server.user_success", 4, kReadAll, nullptr, 0, MOintget, MOnoset,
     &server.user_success, MOcdata_index},
    {0, "exp.sysctl.auth_server.user_failure", 4, kReadAll, nullptr, 0, MOintget, MOnoset,
     &server.user_failure, MOcdata_index},
    {0, "exp.sysctl.auth_server.shutdown", 1, kWriteHighest, nullptr, 0, MOzeroget,
     shutdown_server, nullptr, MOcdata_index},
    {},
};

void auth_complete(void *block)
{
    std::fprintf(stderr, "auth_complete called: %d\n", static_cast<GCA_HEAD *>(block)->status);
}

void listen_complete(void *block)
{
    std::fprintf(stderr, "listen_complete called: %d \n", static_cast<GCA_HEAD *>(block)->status);
}

// A service call: 0 or its failing status.
template <class Block>
int32_t service(int code, Block &block, int sync = 1, void (*completion)(void *) = nullptr)
{
    const int32_t status = ZRGCa_call(code, &block, sync, completion, -1, nullptr);
    return status != 0 ? status : block.head.status;
}

// Tells of a management write that the writer's group may not make.
void print_refusal(const GCA_LISTEN_BLOCK &listen)
{
    if (listen.management == 0 || listen.mo_status != MO_NO_PERMISSION)
        return;
    char text[GCA_MO_NAME_MAX + 80];
    std::snprintf(text, sizeof text, "Write to %s refused for user id %d", listen.mo_class,
                  listen.peer_uid);
    ZRauth_print(text);
}

// The program's check routine, in the slot of the entry called.
struct Routines {
    ZR_USER_CHECK user_check = nullptr;
    ZR_USER_CHECK3 user_check3 = nullptr;
    ZR_ROLE_CHECK role_check = nullptr;
};

// The common start and loop of the three entries; `entry` names the entry
// called in the report of bad arguments. Returns 1 for bad arguments or a
// failed INITIATE, else the failing status of the loop's end.
int ZRauth_server_run(const char *entry, const char *mechanism, const Routines &routines,
                      int version, int reserved)
{
    const bool routine_given = routines.user_check != nullptr ||
                               routines.user_check3 != nullptr || routines.role_check != nullptr;
    if (mechanism == nullptr || !routine_given || version != 1 || reserved != 0) {
        char text[80];
        std::snprintf(text, sizeof text, "Invalid parameters passed to %s", entry);
        ZRauth_print(text);
        return 1;
    }
    ZRMEadvise(0);
    server.user_check = routines.user_check;
    server.user_check3 = routines.user_check3;
    server.role_check = routines.role_check;
    keep_text(server.mechanism, mechanism);
    if (int32_t status = MOclassdef(0x7fff, classes)) {
        ZRauth_print("MOclassdef", status);
        return status;
    }
    GCA_INITIATE_BLOCK initiate{};
    initiate.level = kInitiateLevel;
    initiate.flags = kInitiateFlags;
    initiate.modifiers = kInitiateModifiers;
    initiate.completion[0] = auth_complete;
    initiate.completion[1] = auth_complete;
    if (int32_t status = service(GCA_INITIATE, initiate)) {
        ZRauth_print("GCA_INITIATE failed", status);
        return 1;
    }
    GCA_REGISTER_BLOCK registration{};
    registration.server_class = "AUTHSVR";
    registration.flags = GCA_RG_MANAGEMENT;
    registration.object_count = 1;
    registration.objects = &mechanism;
    if (int32_t status = service(GCA_REGISTER, registration)) {
        ZRauth_print("GCA_REGISTER failed", status);
        return status;
    }
    std::fprintf(stderr, "Listen address %s\n", registration.address);
    keep_text(server.listen_address, registration.address);

    int32_t result = 0;
    for (;;) {
        GCA_LISTEN_BLOCK listen{};
        if (int32_t status = service(GCA_LISTEN, listen, 0, listen_complete)) {
            ZRauth_print("GCA_LISTEN failed", status);
            result = status;
            break;
        }
        print_refusal(listen);
        GCA_DISASSOC_BLOCK disassoc{};
        disassoc.assoc_id = listen.assoc_id;
        if (int32_t status = service(GCA_DISASSOC, disassoc)) {
            ZRauth_print("GCA_DISASSOC failed", status);
            result = status;
            break;
        }
    }
    GCA_TERMINATE_BLOCK terminate{};
    if (int32_t status = service(GCA_TERMINATE, terminate)) {
        ZRauth_print("GCA_TERMINATE", status);
        result = std::max(result, status);
    }
    return result;
}

}  // namespace

extern "C" {

int ZRuser_auth_server(const char *mechanism, ZR_USER_CHECK routine, int version, int reserved)
{
    return ZRauth_server_run("ZRuser_auth_server", mechanism, {routine, nullptr, nullptr},
                             version, reserved);
}

int ZRrole2_auth_server(const char *mechanism, ZR_USER_CHECK3 routine, int version, int reserved)
{
    return ZRauth_server_run("ZRrole2_auth_server", mechanism, {nullptr, routine, nullptr},
                             version, reserved);
}

int ZRrole_auth_server(const char *mechanism, ZR_ROLE_CHECK routine, int version, int reserved)
{
    return ZRauth_server_run("ZRrole_auth_server", mechanism, {nullptr, nullptr, routine},
                             version, reserved);
}

}  // extern "C"
