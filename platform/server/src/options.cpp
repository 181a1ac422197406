// Parsing of dbserver's command line into Options, with the checks that
// need no file: the required options, --users against --trust, the
// listening address's form, the catalog profile, and the options that go
// with --init-database alone.
#include "options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <vector>

namespace dbserver {

const char usage_text[] =
    "usage: dbserver --data DIR [--listen 127.0.0.1:PORT | --listen /path/to/socket]\n"
    "                (--users FILE | --trust) [--create-databases] [--log FILE]\n"
    "                [--handshake-timeout MS] [--lock-timeout MS] [--test-hooks]\n"
    "       dbserver --data DIR --init-database NAME [--catalog-profile product|gateway]\n"
    "                [--dba USER]\n"
    "       dbserver --hash-password\n";

namespace {

// Options that take a value, and where it goes.
struct ValueOption {
    std::string_view name;
    // A pointer to member lets one loop fill whichever field the row names, so another option of
    // this kind needs only a row here, and one in init_options if it goes with --init-database.
    std::string Options::*field;
};

constexpr auto value_options = std::to_array<ValueOption>({
    {"--data", &Options::data_directory},
    {"--listen", &Options::listen_on},
    {"--users", &Options::users_file},
    {"--log", &Options::log_file},
    {"--init-database", &Options::init_database},
    {"--dba", &Options::dba},
});

// The options that go with --init-database; it takes no other.
constexpr auto init_options = std::to_array<std::string_view>({
    "--data", "--init-database", "--catalog-profile", "--dba",
});

// Options that take milliseconds, 1 to an hour.
struct TimeOption {
    std::string_view name;
    int Options::*field;
};

constexpr auto time_options = std::to_array<TimeOption>({
    {"--handshake-timeout", &Options::handshake_timeout_ms},
    {"--lock-timeout", &Options::lock_timeout_ms},
});
constexpr int longest_time_ms = 3600000;

struct SwitchOption {
    std::string_view name;
    bool Options::*field;
};

constexpr auto switch_options = std::to_array<SwitchOption>({
    {"--trust", &Options::trust},
    {"--create-databases", &Options::create_databases},
    {"--hash-password", &Options::hash_password},
    {"--test-hooks", &Options::test_hooks},
});

// The loopback at port 0 is what REGISTER gives for an empty address.
constexpr std::string_view free_port = "127.0.0.1:0";

}  // namespace

// Works in two steps: the loop stores each value as it meets it, then the checks below judge the
// combination, whatever order the options came in. On false, options may be partly filled and only
// error is meant to be used. A repeated option keeps its last value.
bool parse_options(int argc, char **argv, Options &options, std::string &error)
{
    // Holds option names only: the branches below step over each value, so a database called "x"
    // is never checked as if it were an option.
    std::vector<std::string_view> given;
    // Remembers that the option was named, which the profile's value alone does not tell.
    bool profile_given = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        given.push_back(argument);
        bool known = false;
        if (argument == "--catalog-profile") {
            // The bound is tested first, so read_catalog_profile never gets the null pointer that
            // ends argv.
            if (i + 1 >= argc || !read_catalog_profile(argv[i + 1], options.catalog_profile)) {
                error = "--catalog-profile takes product or gateway";
                return false;
            }
            ++i;
            profile_given = known = true;
        }
        for (const ValueOption &option : value_options) {
            if (argument != option.name)
                continue;
            // An empty value is refused here, because the checks after the loop read an empty
            // field as an option not given.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                error = std::string(option.name) + " needs a value";
                return false;
            }
            // Moves on to the value, so the outer loop resumes after it. The value is taken as it
            // stands, even one that begins with dashes. The variable argument still holds the
            // option's name, so no later row matches by mistake.
            options.*option.field = argv[++i];
            known = true;
        }
        for (const TimeOption &option : time_options) {
            if (argument != option.name)
                continue;
            int value = 0;
            // With nothing after the option the text is empty, which the test below refuses like
            // any other bad number.
            const std::string_view text = i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
            const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
            // from_chars stops at the first character it cannot use, so the end must be compared
            // too: "500ms" parses as 500 but is refused for its tail. A number too large for int
            // comes back as a failure.
            if (text.empty() || failure != std::errc() || end != text.data() + text.size() || value < 1 ||
                value > longest_time_ms) {
                error = std::string(option.name) + " needs milliseconds from 1 to " +
                        std::to_string(longest_time_ms);
                return false;
            }
            options.*option.field = value;
            ++i;
            known = true;
        }
        for (const SwitchOption &option : switch_options)
            if (argument == option.name) {
                options.*option.field = true;
                known = true;
            }
        if (!known) {
            error = "unknown argument " + std::string(argument);
            return false;
        }
    }
    // Decided before the other checks, since hashing a password needs neither --data nor a choice
    // of users.
    if (options.hash_password) {
        // Two counts the program's name and the option itself.
        if (argc != 2) {
            error = "--hash-password takes no other argument";
            return false;
        }
        return true;
    }
    if (options.data_directory.empty()) {
        error = "--data is required";
        return false;
    }
    if (!options.init_database.empty()) {
        // Goes by the names given rather than by the fields, so an option is refused even if its
        // value equals the default. The return after it skips the rule on --users and --trust,
        // which concerns serving alone.
        for (const std::string_view argument : given)
            if (std::find(init_options.begin(), init_options.end(), argument) == init_options.end()) {
                error = "--init-database takes no " + std::string(argument);
                return false;
            }
        return true;
    }
    // Reached only when serving, where these two options would otherwise be ignored without a
    // word.
    if (profile_given || !options.dba.empty()) {
        error = "--catalog-profile and --dba go with --init-database";
        return false;
    }
    // Equal truth values mean both or neither: with --trust and a users file it is true == true,
    // with none of them false == false, and both are refused.
    if (options.trust == !options.users_file.empty()) {
        error = "give exactly one of --users and --trust";
        return false;
    }
    if (options.listen_on == free_port)
        options.listen_on.clear();
    return true;
}

}  // namespace dbserver
