/* The access-control adapter: the odb_WzINf* entries turn the engine's
 * questions (login, creating or using a class family, using a property or
 * method) into requests to the outside access-control product's check
 * functions, and its answers into the catalog's message numbers. Trace
 * lines go to trace class 68 while it is switched on. */
#include "security.h"

#include <odb/datamgr.h>
#include <odb/sysctl.h>
#include <odb/utillib.h>
#include <portlayer/gc.h>
#include <portlayer/me.h>
#include <portlayer/st.h>

#include <cstddef>
#include <cstring>

using sc::cb;

// The request is handed by address to the outside check function, so its layout is part of the
// call. A field added, moved or resized in the structure stops the build here instead of shifting
// what that function reads.
static_assert(sizeof(WZ_REQUEST) == 64);
static_assert(offsetof(WZ_REQUEST, rq_user) == 0 && offsetof(WZ_REQUEST, rq_assettype) == 16 &&
              offsetof(WZ_REQUEST, rq_assetname) == 24 && offsetof(WZ_REQUEST, rq_read) == 44 &&
              offsetof(WZ_REQUEST, rq_execute) == 46 && offsetof(WZ_REQUEST, rq_update) == 47);

namespace {

char empty_text[] = "";
constexpr int host_size = 50;

#define TRACE(...) ntrace(ODB_TRACE_SECURITY, __VA_ARGS__)

WZ_SSFCHECK ssf_check()
{
    // Gives null when no check function is installed; the callers turn that into SC_NO_FUNCTION
    // before they build a request.
    void *function = nullptr;
    return odb_ScGetSecurityFunction("Wardel_ssfCheck", &function) == 0 ? reinterpret_cast<WZ_SSFCHECK>(function)
                                                                        : nullptr;
}

/* The class word of an operation type. */
const char *class_word(int32_t type)
{
    // The low byte is tested against 32 to 223 and then its upper four bits choose the word. Type
    // 0x75 has the low byte 117, which masks to 112 and gives CLASS_COLL; 96, 144, 176 and 208
    // reach the default.
    const int32_t low = type & 0xFF;
    if (low < 32 || low > 223) return "UNKNOWN";
    switch (low & 0xF0) {
    case 32:
    case 64: return "CLASS";
    case 48:
    case 80: return "INSTANCE";
    case 112:
    case 128:
    case 160:
    case 192: return "CLASS_COLL";
    default: return "INSTANCE_COLL";
    }
}

/* The user name copy, freed when it goes. */
struct UserName {
    // Holds either an allocated copy or the static empty_text, which is why the destructor
    // compares addresses before freeing.
    char *text = odb_WzINfGetUserName();
    ~UserName()
    {
        if (text != empty_text) MEfree(text);
    }
    // Declaring the deleted copy constructor suppresses the implicit default one, so it is asked
    // for here. Copying is barred because two holders would free the same text.
    UserName() = default;
    UserName(const UserName &) = delete;
    UserName &operator=(const UserName &) = delete;
};

/* Sends an access request: 0, or the refusal's status after tracing its
 * message (SC_ACCESS_REFUSED when the detail is -1). */
int32_t ask(WZ_SSFCHECK check, WZ_REQUEST &request)
{
    // Zeroed so that a check that writes no message still leaves a valid text to trace; the last
    // byte is set again below in case the message fills the buffer.
    char message[WZ_MESSAGE_SIZE] = {};
    int detail = 0;
    if (check(WZ_SSF_ACCESS, &request, message, &detail) == 0) return 0;
    message[WZ_MESSAGE_SIZE - 1] = '\0';
    TRACE("%s\n", message);
    // The two statuses matter to odb_WzINfCheckOperation, which records error details for
    // SC_PRIVILEGE_VIOLATION but not for SC_ACCESS_REFUSED.
    return detail == -1 ? SC_ACCESS_REFUSED : SC_PRIVILEGE_VIOLATION;
}

}  // namespace

extern "C" int32_t odb_ScGetSecurityFunction(const char *name, void **function)
{
    if (function == nullptr) return SC_NO_FUNCTION;
    *function = nullptr;
    // An unknown name, a null name and a known name with no function set in sc::seams() end alike:
    // the result stays null and SC_NO_FUNCTION is returned.
    if (name != nullptr && std::strcmp(name, "Wardel_ssfCheck") == 0 && sc::seams().ssf != nullptr)
        *function = reinterpret_cast<void *>(sc::seams().ssf);
    else if (name != nullptr && std::strcmp(name, "Wardel_LoginCheck") == 0 && sc::seams().login != nullptr)
        *function = reinterpret_cast<void *>(sc::seams().login);
    return *function != nullptr ? 0 : SC_NO_FUNCTION;
}

extern "C" int32_t odb_WzINfLogin(const char *user, char *password)
{
    char message[WZ_MESSAGE_SIZE] = {};
    int detail = 0;
    int refused = 0;
    // A server application asks through the general check function with a login request that
    // carries the user; other programs call the login function with user, host and password. Both
    // answer 0 for acceptance.
    if (IsServerApplication() != 0) {
        WZ_SSFCHECK check = ssf_check();
        if (check == nullptr) return SC_NO_FUNCTION;
        WZ_REQUEST request{};
        request.rq_user = user;
        refused = check(WZ_SSF_LOGIN, &request, message, &detail);
    } else {
        void *function = nullptr;
        if (odb_ScGetSecurityFunction("Wardel_LoginCheck", &function) != 0) return SC_NO_FUNCTION;
        char host[host_size] = {};
        GChostname(host, host_size);
        refused = reinterpret_cast<WZ_LOGINCHECK>(function)(user, host, password, message, &detail);
    }
    if (refused == 0) return 0;
    message[WZ_MESSAGE_SIZE - 1] = '\0';
    TRACE("%s\n", message);
    // A nonzero answer gives this one status whatever the detail says; the message goes to the
    // trace alone.
    return SC_LOGIN_REFUSED;
}

namespace {

/* A family request for execute access on `asset`; `label` names the asset
 * type in the trace. */
int32_t ask_family(WZ_SSFCHECK check, const std::string &asset, const char *label)
{
    // The request stores bare pointers into this copy and into `asset`, so both have to live until
    // ask returns.
    UserName user;
    WZ_REQUEST request{};
    request.rq_user = user.text;
    request.rq_assettype = "CLASS_FAMILY";
    request.rq_assetname = asset.c_str();
    // The access marks are characters: '1' asks for that access, and the marks not set stay zero
    // from the initialiser.
    request.rq_execute = '1';
    TRACE("user=%s\n", user.text);
    TRACE("%s=%s\n", label, request.rq_assettype);
    TRACE("assetname=%s\n", request.rq_assetname);
    TRACE("accesstype=execute\n");
    return ask(check, request);
}

}  // namespace

extern "C" int32_t odb_WzINfCreateCF(const char *family)
{
    WZ_SSFCHECK check = ssf_check();
    if (check == nullptr) return SC_NO_FUNCTION;
    TRACE("CreateCF\n");
    // A family "sales" becomes the asset "db/sales"; a null family leaves just "db/".
    return ask_family(check, std::string("db/") + (family != nullptr ? family : ""), "assettype");
}

extern "C" int32_t odb_WzINfCheckCFOperation(const char *family, const char *operation)
{
    WZ_SSFCHECK check = ssf_check();
    if (check == nullptr) return SC_NO_FUNCTION;
    TRACE("CheckCFOperation");
    // Family "sales" with operation "create" gives "db/sales//create", the double slash standing
    // where the class would be set off in a path.
    const int32_t status = ask_family(check,
                                      std::string("db/") + (family != nullptr ? family : "") + "//" +
                                          (operation != nullptr ? operation : ""),
                                      "class");
    // Details are recorded for either kind of refusal, unlike in odb_WzINfCheckOperation.
    if (status != 0) odb_ScSetError(family, nullptr, operation, 0, "CF", "execute", nullptr);
    return status;
}

extern "C" int32_t odb_WzINfCheckOperation(const ODB_OID *object, const char *operation, int32_t type)
{
    WZ_SSFCHECK check = ssf_check();
    if (check == nullptr) return SC_NO_FUNCTION;
    TRACE("CheckOperation");
    UserName user;
    char *path_text = nullptr;
    // The path comes back in an allocated area; it is copied into a string and released at once,
    // so the early returns below have nothing left to free.
    if (int32_t status = odb_ScGetPathString(object, 1, "/", "//", &path_text)) return status;
    const std::string path = path_text;
    odb_ScFreeArea(path_text);
    const char *word = class_word(type);
    TRACE("user=%s\n", user.text);
    TRACE("class=%s\n", word);
    const std::string name = operation != nullptr ? operation : "";
    WZ_REQUEST request{};
    request.rq_user = user.text;
    request.rq_assettype = word;
    std::string characteristic;
    // Property operations arrive as "property.access". "total.refer" splits into the
    // characteristic "total" and a read request, "total.replace" into an update request.
    if ((type & 0xF0) == SC_CLASS_PROPERTY || (type & 0xF0) == SC_INSTANCE_PROPERTY) {
        TRACE("CheckOperation:Property\n");
        // The split is at the first dot, so "a.b.refer" yields the access "b.refer" and is
        // refused. A missing, leading or trailing dot is refused too, without asking the check
        // function.
        const std::size_t dot = name.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
            TRACE("invalid accesstype or property\n");
            return SC_PRIVILEGE_VIOLATION;
        }
        characteristic = name.substr(0, dot);
        const std::string access = name.substr(dot + 1);
        if (access == "refer") {
            TRACE("accesstype=read\n");
            request.rq_read = '1';
        } else if (access == "replace") {
            TRACE("accesstype=update\n");
            request.rq_update = '1';
        } else {
            TRACE("invalid accesstype\n");
            return SC_PRIVILEGE_VIOLATION;
        }
    } else {
        TRACE("CheckOperation:Method\n");
        characteristic = name;
        request.rq_execute = '1';
        TRACE("accesstype=execute\n");
    }
    // Kept in a named string because the request points into it until ask returns.
    const std::string asset = "db/" + path + "/" + characteristic;
    request.rq_assetname = asset.c_str();
    TRACE("assetname=%s\n", request.rq_assetname);
    const int32_t status = ask(check, request);
    if (status == SC_PRIVILEGE_VIOLATION) {
        // The error record wants the names apart. From a path "sales//Order^1" the family is the
        // part before the first slash, "sales", and the class is what follows the double slash up
        // to the caret, "Order"; without a double slash the class is empty.
        const std::string family = path.substr(0, path.find('/'));
        const std::size_t after = path.find("//");
        std::string cls = after == std::string::npos ? std::string() : path.substr(after + 2);
        cls = cls.substr(0, cls.find('^'));
        odb_ScSetError(family.c_str(), cls.c_str(), characteristic.c_str(), type, "CLASS", "execute", nullptr);
    }
    return status;
}

extern "C" int32_t odb_WzINfChangeUserPassword(void)
{
    return 0;
}

extern "C" int32_t odb_WzINfLogout(void)
{
    return 0;
}

extern "C" char *odb_WzINfGetVaultorDir(void)
{
    char dir[81] = {};
    if (odb_GetVaultorDir(cb(), dir) != 0) return empty_text;
    char *copy = ZRSTalloc(dir);
    return copy != nullptr ? copy : empty_text;
}

// The result is not null: a failed lookup and a failed allocation both give empty_text. UserName
// depends on this, since its text goes straight into requests and trace lines.
extern "C" char *odb_WzINfGetUserName(void)
{
    char user[33] = {};
    if (odb_GetSecurityUser(cb(), user) != 0) return empty_text;
    // The array has 33 bytes, so a name of 32 characters still ends in a zero.
    user[32] = '\0';
    char *copy = ZRSTalloc(user);
    return copy != nullptr ? copy : empty_text;
}

extern "C" char *odb_WzINfGetPassWord(void)
{
    return empty_text;
}
