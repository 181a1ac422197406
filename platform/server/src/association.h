// Admitting an association: the client's peer info from its REQUEST, the
// server's settings that decide admission, and the check of a GCA_MD_ASSOC's
// session parameters (database name, user, password) that opens the
// session's database or gives the refusal to send.
#ifndef DBSERVER_ASSOCIATION_H
#define DBSERVER_ASSOCIATION_H

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <dbserver/dbserver.h>

#include "codec.h"
#include "database.h"
#include "users.h"

namespace dbserver {

// The server's settings, fixed at start.
struct Settings {
    std::string data_directory;
    bool create_databases = false;
    std::optional<Users> users;   // none with --trust
    int handshake_timeout_ms = DBS_HANDSHAKE_MS;
    int lock_timeout_ms = DBS_LOCK_TIMEOUT_MS;
    bool test_hooks = false;   // the "zr_test" statements are served
};

// What the client's REQUEST carried.
struct PeerInfo {
    int32_t level = 0;
    int32_t flags = 0;
    std::string partner;
    std::string user;
    Secret password;
};

// Whether `name` is 1 to 32 letters, digits or underscores starting with a
// letter.
bool valid_database_name(std::string_view name);

struct Admission {
    std::unique_ptr<Database> database;   // set when admitted
    std::string database_name;
    std::string user;
    bool protect = false;                 // the catalog-write privilege asked for
    ErrorElement refusal;                 // when not admitted
};

// The protect request among the parameters (770, the integer 0 or 1; the
// last one counts): none when it is not there. False with the reason when
// one is anything else.
bool protect_request(std::span<const SessionParameter> parameters, std::optional<bool> &protect,
                     std::string &why);

// Checks the session parameters of GCA_MD_ASSOC against the settings: the
// user is parameter 516 when sent, else the REQUEST's (at most
// DBS_MAX_USER_NAME characters); the password 525 when sent, else the
// REQUEST's. A database made here has the product's catalogs with the user
// as DBA. Wipes the peer's password.
Admission admit(std::span<const SessionParameter> parameters, PeerInfo &peer,
                const Settings &settings);

}  // namespace dbserver

#endif
