/* Users, roles and passwords: the password check and change over salted
 * slow digests from libcrypt, the DBA test, the name getters, the current
 * user, and the login and interface entries of security mode 0, which
 * answer "allowed" without looking at the catalog. */
#include "security.h"

#include <odb/utillib.h>
#include <portlayer/pcproc.h>

#include <crypt.h>

#include <cstring>
#include <memory>
#include <string.h>

using sc::cb;

namespace {

constexpr uint32_t mismatch_wait_ms = 100;
constexpr const char *digest_prefix = "$y$";

/* Wipes a text's bytes before it goes. */
void wipe(std::string &text)
{
    if (!text.empty()) explicit_bzero(text.data(), text.size());
    text.clear();
}

/* Compares two texts in time that depends only on their lengths. */
bool same_text(const char *a, std::size_t a_length, const char *b, std::size_t b_length)
{
    unsigned char difference = a_length == b_length ? 0 : 1;
    const std::size_t length = a_length < b_length ? a_length : b_length;
    for (std::size_t i = 0; i < length; ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

/* libcrypt's work area, wiped when it goes. */
struct CryptArea {
    std::unique_ptr<crypt_data> data = std::make_unique<crypt_data>();
    CryptArea() { std::memset(data.get(), 0, sizeof *data); }
    ~CryptArea() { explicit_bzero(data.get(), sizeof *data); }
    CryptArea(const CryptArea &) = delete;
    CryptArea &operator=(const CryptArea &) = delete;
};

/* Whether `password` is the one `stored` keeps: a digest (it begins with
 * "$") through crypt_rn with itself as the setting, anything else as clear
 * text. A setting libcrypt refuses is a mismatch. */
bool password_matches(const char *password, const std::string &stored)
{
    if (!stored.empty() && stored[0] == '$') {
        CryptArea area;
        const char *digest = crypt_rn(password, stored.c_str(), area.data.get(), sizeof *area.data);
        return digest != nullptr && same_text(digest, std::strlen(digest), stored.data(), stored.size());
    }
    return same_text(password, std::strlen(password), stored.data(), stored.size());
}

/* A new digest of a password with a new salt; empty on failure. */
std::string new_digest(const char *password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (crypt_gensalt_rn(digest_prefix, sc::seams().cost, nullptr, 0, setting, sizeof setting) == nullptr) return {};
    CryptArea area;
    const char *digest = crypt_rn(password, setting, area.data.get(), sizeof *area.data);
    return digest == nullptr ? std::string() : std::string(digest);
}

/* The password check of both password routines: 0, SC_PASSWORD_REFUSED
 * after the wait, or an internal error of `routine`. */
int32_t check_password(const ODB_OID *user, const char *password, const char *routine)
{
    if (user == nullptr || odb_OmsOpCheck(cb(), user) != 0) return sc::internal(0, routine, __LINE__);
    std::optional<std::string> stored;
    if (int32_t status = sc::get_text(*user, "password", stored)) return sc::internal(status, "getPasswd", __LINE__);
    const bool matches = password != nullptr && stored && password_matches(password, *stored);
    if (stored) wipe(*stored);
    if (matches) return 0;
    if (sc::seams().sleep != nullptr)
        sc::seams().sleep(mismatch_wait_ms);
    else
        PCsleep(mismatch_wait_ms);
    return SC_PASSWORD_REFUSED;
}

/* The `name` of an instance, copied for the caller. */
int32_t name_of(const ODB_OID *oid, char **name, const char *routine)
{
    if (oid == nullptr || name == nullptr) return sc::internal(0, routine, __LINE__);
    *name = nullptr;
    std::optional<std::string> text;
    if (int32_t status = sc::get_text(*oid, "name", text)) return sc::internal(status, routine, __LINE__);
    return sc::copy_out(text.value_or(""), name);
}

}  // namespace

extern "C" int32_t odb_ScValidateUserPassword(const ODB_OID *user, const char *password)
{
    return check_password(user, password, __func__);
}

extern "C" int32_t odb_ScChangeUserPassword(const ODB_OID *user, const char *oldpassword, const char *newpassword)
{
    if (int32_t status = check_password(user, oldpassword, __func__)) return status;
    if (newpassword == nullptr) return sc::internal(0, __func__, __LINE__);
    std::string digest = new_digest(newpassword);
    if (digest.empty()) return sc::internal(0, __func__, __LINE__);
    sc::Value value = sc::text_value(digest);
    wipe(digest);
    const int32_t status = sc::set_value(*user, "password", value);
    explicit_bzero(value.bytes.data(), value.bytes.size());
    return status == 0 ? 0 : sc::internal(status, __func__, __LINE__);
}

extern "C" int32_t odb_ScIsDbaUser(const ODB_OID *user)
{
    if (user == nullptr || odb_OmsOpCheck(cb(), user) != 0) {
        sc::internal(0, __func__, __LINE__);
        return 0;
    }
    bool dba = false;
    if (sc::has_attribute(*user, "isDba")) {
        std::optional<bool> flag;
        if (int32_t status = sc::get_boolean(*user, "isDba", flag); status != 0 || !flag)
            sc::internal(status, __func__, __LINE__);
        dba = flag.value_or(false);
    }
    return dba || sc::class_name_of(*user) == "DbaUser" ? 1 : 0;
}

extern "C" int32_t odb_ScGetRoleOrUserName(const ODB_OID *oid, char **name)
{
    return name_of(oid, name, __func__);
}

extern "C" int32_t odb_ScGetAcctGroupInfo(const ODB_OID *oid, char **name)
{
    return name_of(oid, name, __func__);
}

extern "C" int32_t odb_ScGetUserInfo(const ODB_OID *user, char **name)
{
    if (user == nullptr || name == nullptr) return sc::internal(0, __func__, __LINE__);
    *name = nullptr;
    std::optional<ODB_OID> group;
    if (int32_t status = sc::get_reference(*user, "acctGroup", group)) return sc::internal(status, __func__, __LINE__);
    if (!group) return sc::copy_out("", name);
    const ODB_OID in_area = sc::with_area(*group, user->oid_area);
    return name_of(&in_area, name, __func__);
}

extern "C" int32_t odb_ScGetUserOid(ODB_OID *oid)
{
    if (oid == nullptr) return SC_INTERNAL;
    *oid = sc::seams().user;
    return 0;
}

extern "C" const char *odb_ScGetMyName(void)
{
    return nullptr;
}

extern "C" int32_t odb_ScIsLoggedIn(void) { return 1; }
extern "C" int32_t odb_ScGetSecurityMode(void) { return 0; }
extern "C" int32_t odb_ScIsDBA(void) { return sc::seams().dba; }
extern "C" int32_t odb_ScINfIsDBA(void) { return sc::seams().dba; }
extern "C" int32_t odb_ScGetLoginMode(void) { return 0; }

extern "C" int32_t odb_ScINfGetUserName(const char **name)
{
    if (name != nullptr) *name = odb_ScGetMyName();
    return 0;
}

extern "C" int32_t odb_ScINfSetLoginMode(int32_t) { return 0; }

/* The login mode is not kept in security mode 0: it stays 0. */
extern "C" int32_t odb_ScINfSetMode(int32_t, int32_t) { return 0; }

extern "C" void odb_ScINfPromptForLogin(void) {}

/* Entries that take no action and answer 0. */
#define SC_NO_ACTION(name) \
    extern "C" int32_t name(void) { return 0; }
SC_NO_ACTION(odb_ScLogin)
SC_NO_ACTION(odb_ScAutoLogin)
SC_NO_ACTION(odb_ScChangePassword)
SC_NO_ACTION(odb_ScChangePasswordWithPrompt)
SC_NO_ACTION(odb_ScSetUser)
SC_NO_ACTION(odb_ScGetCache)
SC_NO_ACTION(odb_ScSetCache)
SC_NO_ACTION(odb_ScFreeCache)
SC_NO_ACTION(odb_ScINfInit)
SC_NO_ACTION(odb_ScINfLoadSecurityLib)
SC_NO_ACTION(odb_ScINfTurnSecurityOn)
SC_NO_ACTION(odb_ScINfIsSecurityOn)
SC_NO_ACTION(odb_ScINfSetPrivModeOff)
SC_NO_ACTION(odb_ScINfSetUID)
SC_NO_ACTION(odb_ScINfWhoAmI)
SC_NO_ACTION(odb_ScINfSaveLogin)
SC_NO_ACTION(odb_ScINfLogin)
SC_NO_ACTION(odb_ScINfLogout)
SC_NO_ACTION(odb_ScINfAutoLogin)
SC_NO_ACTION(odb_ScINfChangePassword)
SC_NO_ACTION(odb_ScINfChangePasswordWithPrompt)
SC_NO_ACTION(odb_ScINfCheckSystemOperation)
SC_NO_ACTION(odb_ScINfAccessOB)
SC_NO_ACTION(odb_ScINfAccessCF)
SC_NO_ACTION(odb_ScINfAccessClass)
SC_NO_ACTION(odb_ScINfAccessCharacteristicByOid)
SC_NO_ACTION(odb_ScINfGetOwnerName)
SC_NO_ACTION(odb_ScINfGetPrivInfo)
SC_NO_ACTION(odb_ScINfFreePrivInfoList)
SC_NO_ACTION(odb_ScINfAddPrivilege)
SC_NO_ACTION(odb_ScINfRemovePrivilege)
SC_NO_ACTION(odb_ScINfAddCFAndClasses)
SC_NO_ACTION(odb_ScINfNewOB)
SC_NO_ACTION(odb_ScINfDeleteOB)
SC_NO_ACTION(odb_ScINfNewCF)
SC_NO_ACTION(odb_ScINfDeleteCF)
SC_NO_ACTION(odb_ScINfNewSuper)
SC_NO_ACTION(odb_ScINfDeleteSuper)
SC_NO_ACTION(odb_ScINfNewClass)
SC_NO_ACTION(odb_ScINfDeleteClass)
SC_NO_ACTION(odb_ScINfNewCharacteristic)
SC_NO_ACTION(odb_ScINfDeleteCharacteristic)
#undef SC_NO_ACTION
