// The association check: which user and password count, the database name's
// form, authentication before anything about the database is told, and the
// database file opened or created.
#include "association.h"

#include <dbserver/dbserver.h>

#include <cctype>

#include "errors.h"
#include "log.h"

namespace dbserver {

namespace {

// Picks the session parameters that decide admission out of the client's list by code and turns
// them into an opened database or a refusal. Entries with other codes are passed over without an
// error. When a code is sent twice the last entry counts, but an earlier entry of the wrong kind
// still fails the whole request.
constexpr int32_t parameter_database = 513;
constexpr int32_t parameter_user = 516;
constexpr int32_t parameter_password = 525;
constexpr int32_t parameter_protect = 770;

// The text of the last parameter `code`; false when one is not a text.
bool last_text(std::span<const SessionParameter> parameters, int32_t code,
               std::optional<std::string_view> &text)
{
    for (const SessionParameter &parameter : parameters) {
        if (parameter.code != code)
            continue;
        std::string_view value;
        if (!value_text(parameter.value, value))
            return false;
        text = value;
    }
    return true;
}

// The database name as an error text shows it.
std::string shown(std::string_view name)
{
    std::string out;
    append_quoted(out, name, 64, '\'');
    return out;
}

// The database pointer stays null here, which is how the caller tells a refusal from an admission.
Admission refuse(int32_t local, std::string text)
{
    Admission admission;
    admission.refusal = make_error(local, std::move(text));
    return admission;
}

}  // namespace

bool protect_request(std::span<const SessionParameter> parameters, std::optional<bool> &protect,
                     std::string &why)
{
    // Cleared first so that an absent parameter reads as none, distinct from an explicit 0, which
    // gives false. After a false return it may still hold the value of an earlier good entry, so
    // the result has to be looked at first.
    protect.reset();
    for (const SessionParameter &parameter : parameters) {
        if (parameter.code != parameter_protect)
            continue;
        int64_t value = -1;
        if (parameter.value.is_null() || !value_integer(parameter.value, value) || (value != 0 && value != 1)) {
            why = "session parameter " + std::to_string(parameter_protect) + " must be the integer 0 or 1";
            return false;
        }
        protect = value == 1;
    }
    return true;
}

bool valid_database_name(std::string_view name)
{
    // The empty test must come before name[0]. The casts are needed because the <cctype> functions
    // are undefined for the negative values a plain char can hold.
    if (name.empty() || name.size() > DBS_MAX_DATABASE_NAME ||
        !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

Admission admit(std::span<const SessionParameter> parameters, PeerInfo &peer,
                const Settings &settings)
{
    std::optional<std::string_view> database, user, password;
    for (const auto &[code, text] : {std::pair{parameter_database, &database},
                                     std::pair{parameter_user, &user},
                                     std::pair{parameter_password, &password}})
        if (!last_text(parameters, code, *text)) {
            peer.password.wipe();
            return refuse(DBS_ERR_SESSION_PARMS,
                          "session parameter " + std::to_string(code) + " is not a text");
        }

    std::optional<bool> protect;
    std::string why;
    if (!protect_request(parameters, protect, why)) {
        peer.password.wipe();
        return refuse(DBS_ERR_SESSION_PARMS, why);
    }

    // The REQUEST's password is read before it is wiped, since wiping first would leave nothing to
    // check when 525 was not sent. An empty text sent as 525 still counts as sent and is not
    // replaced by the REQUEST's.
    Secret checked;
    checked = password ? *password : std::string_view(peer.password.c_str());
    peer.password.wipe();
    if (!database)
        return refuse(DBS_ERR_DATABASE_NAME, "no database name was given");
    if (!valid_database_name(*database))
        return refuse(DBS_ERR_DATABASE_NAME, "database name " + shown(*database) + " is not valid");

    Admission admission;
    admission.database_name.assign(*database);
    admission.user.assign(user ? *user : std::string_view(peer.user));
    admission.protect = protect.value_or(false);
    // Tested on the name finally chosen, so the limit holds for the REQUEST's user as well as for
    // parameter 516.
    if (admission.user.size() > DBS_MAX_USER_NAME)
        return refuse(DBS_ERR_SESSION_PARMS,
                      "the user name is longer than " + std::to_string(DBS_MAX_USER_NAME) + " characters");
    // Runs before Database::open(), so a client that fails here gets the same text whether or not
    // the database exists. Without a user list the check is skipped.
    if (settings.users && !settings.users->check(admission.user, checked))
        return refuse(DBS_ERR_AUTHENTICATION, "user authentication failed");
    checked.wipe();

    Creation creation;
    creation.dba = admission.user;
    switch (Database::open(settings.data_directory, admission.database_name,
                           settings.create_databases ? &creation : nullptr, admission.database, why)) {
    case Database::Opened::ok:
        admission.database->association().user = admission.user;
        admission.database->association().protect = admission.protect;
        return admission;
    case Database::Opened::missing:
        return refuse(DBS_ERR_NO_DATABASE, "database " + shown(*database) + " does not exist");
    // Both leave the switch for the general refusal below, which adds the reason in `why`. There
    // is no default, so an Opened value added later would end there too.
    case Database::Opened::exists:
    case Database::Opened::failed:
        break;
    }
    return refuse(DBS_ERR_DATABASE_OPEN, "database " + shown(*database) + " cannot be opened: " + why);
}

}  // namespace dbserver
