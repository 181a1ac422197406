// The program runner: starts a program of the installation's bin directory
// with arguments made from a template and a list of values, and waits for
// it. The name is checked so that it can only name a file of that
// directory, and each value becomes one argument of its own, so no value
// can change which program runs or how its arguments split.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>
#include <sys/stat.h>

#include <portlayer/utexe.h>

#include "child_process.h"
#include "installation.h"

namespace {

// A text without the blanks and tabs around it.
std::string_view trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The parameter names of a template "name=%S,name=%N,...", blanks around a
// name, its "=" and its directive skipped ("a = %S, b = %N"), or nothing
// when an item is not of that form. An empty template has no items.
std::optional<std::vector<std::string>> template_names(std::string_view text)
{
    std::vector<std::string> names;
    if (text.empty())
        return names;
    for (;;) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = trimmed(item.substr(0, equals));
        const std::string_view directive = trimmed(item.substr(equals + 1));
        if (name.empty() || name.find_first_of("% \t") != std::string_view::npos ||
            (directive != "%S" && directive != "%N"))
            return std::nullopt;
        names.emplace_back(name);
        if (comma == std::string_view::npos)
            return names;
        text.remove_prefix(comma + 1);
    }
}

int32_t refuse(CL_ERR_DESC *error, int32_t outcome, int errnum, const std::string &program,
               const std::string &what)
{
    portlayer::describe_error(error, outcome, errnum, program + ": " + what);
    return outcome;
}

}  // namespace

extern "C" int32_t UTexe(int32_t mode, const char *, const char *program, CL_ERR_DESC *error,
                         const char *arguments, int32_t count, ...)
{
    const std::string name = program != nullptr ? program : "";
    if (error != nullptr) {
        error->intern = 0;
        error->errnum = 0;
        error->moreinfo[0] = '\0';
    }
    if (mode != UT_WAIT && mode != UT_RUN_AND_WAIT)
        return refuse(error, UT_NOT_STARTED, 0, name, "unknown mode " + std::to_string(mode));
    if (!portlayer::plain_name(name, UT_NAME_MAX))
        return refuse(error, UT_NOT_STARTED, 0, name, "not a program name");
    const std::optional<std::vector<std::string>> names =
        template_names(arguments != nullptr ? arguments : "");
    if (!names || count < 0 || count > UT_ARGUMENTS_MAX ||
        names->size() != static_cast<size_t>(count))
        return refuse(error, UT_NOT_STARTED, 0, name, "arguments do not match their template");

    const std::string path = portlayer::installation_root() + "/bin/" + name;
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0)
        return refuse(error, UT_NOT_STARTED, errno, name, "not found in the installation");
    if (!S_ISREG(file.st_mode) || ::access(path.c_str(), X_OK) != 0)
        return refuse(error, UT_NOT_STARTED, EACCES, name, "not an executable program");

    std::vector<std::string> vector{path};
    va_list values;
    va_start(values, count);
    for (const std::string &parameter : *names) {
        const char *value = va_arg(values, const char *);
        vector.push_back(parameter + "=" + (value != nullptr ? value : ""));
    }
    va_end(values);

    const portlayer::ChildOutcome outcome = portlayer::run_and_wait(path, vector);
    if (outcome.succeeded())
        return UT_RAN;
    if (outcome.started && !outcome.exited) {
        refuse(error, UT_SIGNALLED, outcome.status, name, outcome.describe());
        return UT_FAILED;
    }
    return refuse(error, outcome.started ? UT_FAILED : UT_NOT_STARTED, outcome.errnum, name,
                  outcome.describe());
}
