// The recorded-case runner of the translator's tests; see golden_runner.h
// and golden/README for the case format.
#include "golden_runner.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <sys/wait.h>

#include "test_support.h"

namespace fs = std::filesystem;

namespace golden {
namespace {

// Every occurrence of `from` in `text` replaced by `to`.
std::string replace_all(std::string text, const std::string &from, const std::string &to)
{
    // Searching for an empty string succeeds at every position, so without this return the loop
    // below would never end.
    if (from.empty())
        return text;
    // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
    // again: "a" to "aa" turns "ba" into "baa" and stops.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

bool ends_with(const std::string &text, const std::string &end)
{
    // The size test must come first: the sizes are unsigned, and for a text shorter than `end` the
    // subtraction would wrap around.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The shell's exit status of `command`, -1 when it did not exit.
int run_command(const std::string &command)
{
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code, so 0 comes back only for a command that
    // exited with 0. A child killed by a signal gives -1, which callers testing for 0 count as
    // failure.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The file names that quoted include lines of `text` (a file at `name`)
// may mean: relative to the file's own directory and to the top.
std::vector<std::string> quoted_includes(const std::string &name, const std::string &text)
{
    static const std::regex include_line(R"re(^[ \t]*#[ \t]*include[ \t]*"([^"]+)")re");
    std::vector<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, include_line))
            continue;
        const fs::path included(match[1].str());
        // For "sub/prog.c" including "../inc/defs.c", the first candidate normalizes to
        // "inc/defs.c", which can match a Files key; the second stays "../inc/defs.c" and matches
        // none. Both are kept because the text alone does not tell which directory is meant.
        names.push_back((fs::path(name).parent_path() / included).lexically_normal().generic_string());
        names.push_back(included.lexically_normal().generic_string());
    }
    return names;
}

}  // namespace

bool update_requested()
{
    const char *value = std::getenv(kUpdateVariable);
    return value != nullptr && std::string(value) == "1";
}

std::vector<std::string> case_list(const std::string &joined)
{
    std::vector<std::string> names;
    std::istringstream parts(joined);
    // Empty parts are dropped, so "a/x,,b/y," gives "a/x" and "b/y". Blanks around a name are not
    // trimmed.
    for (std::string name; std::getline(parts, name, ',');)
        if (!name.empty())
            names.push_back(name);
    return names;
}

std::string test_name(const std::string &case_name)
{
    std::string name = case_name;
    // The cast matters because std::isalnum is undefined for negative char values. The mapping is
    // not one-to-one: "a-b" and "a_b" both become "a_b".
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

std::vector<std::string> read_arguments(const fs::path &options)
{
    std::vector<std::string> arguments;
    std::ifstream file(options);
    // Only a line without any characters is dropped; one holding just spaces is passed on as an
    // argument, and nothing is trimmed.
    for (std::string line; std::getline(file, line);)
        if (!line.empty())
            arguments.push_back(line);
    return arguments;
}

bool is_cplusplus(const std::vector<std::string> &arguments)
{
    // This is a prefix test, so an argument with more text after the option counts too. Only the
    // argument is lowered, so the literal has to stay in lower case.
    constexpr std::string_view option = "-cplusplus";
    return std::any_of(arguments.begin(), arguments.end(), [option](const std::string &argument) {
        if (argument.size() < option.size())
            return false;
        for (std::size_t i = 0; i < option.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(argument[i])) != option[i])
                return false;
        return true;
    });
}

Files read_tree(const fs::path &directory)
{
    Files files;
    // The recursive iterator throws on a missing directory, and a case may have no input/ or
    // expected/.
    if (!fs::is_directory(directory))
        return files;
    for (const auto &entry : fs::recursive_directory_iterator(directory))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(directory).generic_string()] =
                esqltest::read_file(entry.path());
    return files;
}

void write_tree(const fs::path &directory, const Files &files)
{
    // Files already in the directory and not named in `files` stay, so one tree can be laid over
    // another, as compile_gate does.
    for (const auto &[name, text] : files) {
        const fs::path path = directory / name;
        fs::create_directories(path.parent_path());
        esqltest::write_file(path, text);
    }
}

std::string to_marker(std::string text)
{
    return replace_all(std::move(text), esqltest::files_directory(), kFilesMarker);
}

std::string from_marker(std::string text)
{
    return replace_all(std::move(text), kFilesMarker, esqltest::files_directory());
}

Produced translate(const fs::path &case_directory)
{
    const fs::path directory = esqltest::fresh_directory();
    // The inputs stay in memory as the baseline: after the run, the directory is compared with
    // them to find new, changed and deleted files.
    const Files inputs = read_tree(case_directory / "input");
    write_tree(directory, inputs);

    std::vector<std::string> arguments = {"-q"};
    for (std::string &argument : read_arguments(case_directory / "options"))
        arguments.push_back(std::move(argument));
    esqltest::RunOptions options;
    if (fs::exists(case_directory / "stdin")) {
        options.input = esqltest::Input::Text;
        options.text = esqltest::read_file(case_directory / "stdin");
    }
    const esqltest::Run run = esqltest::run_esql(directory, arguments, options);

    Produced produced;
    // Standard error keeps its real paths, since compare only asks whether it is empty.
    produced.status = run.status;
    produced.out = to_marker(run.out);
    produced.err = run.err;
    // The comparison uses the raw text, before the marker goes in. Otherwise an untouched input
    // that names the files directory would look changed.
    for (auto &[name, text] : read_tree(directory)) {
        const auto input = inputs.find(name);
        if (input == inputs.end() || input->second != text)
            produced.files[name] = to_marker(std::move(text));
    }
    for (const auto &[name, text] : inputs)
        if (!fs::exists(directory / name))
            produced.removed.push_back(name);
    fs::remove_all(directory);
    return produced;
}

bool ran(const Produced &produced)
{
    // 126 and 127 are the runner's own: no directory to enter, no program.
    return produced.status >= 0 && produced.status != 126 && produced.status != 127;
}

int recorded_status(const fs::path &case_directory)
{
    std::ifstream file(case_directory / "status");
    int status = -1;
    // The explicit -1 is needed because extraction from text that is not a number sets `status` to
    // 0, which would read as a recorded success.
    if (!(file >> status))
        return -1;
    return status;
}

std::vector<Difference> compare(const fs::path &case_directory, const Produced &produced)
{
    std::vector<Difference> differences;
    const Files expected = read_tree(case_directory / "expected");
    std::set<std::string> names;
    for (const auto &[name, text] : expected)
        names.insert(name);
    for (const auto &[name, text] : produced.files)
        names.insert(name);
    for (const std::string &name : names) {
        const auto want = expected.find(name);
        const auto got = produced.files.find(name);
        // Each name comes from at least one of the two maps, so when `got` is missing `want` is
        // valid, and the other way round. Testing both ends before the texts keeps the iterators
        // from being dereferenced at the end.
        if (got == produced.files.end())
            differences.push_back({"file " + name + ": recorded, but the run did not write it", want->second, ""});
        else if (want == expected.end())
            differences.push_back({"file " + name + ": written by the run, but not recorded", "", got->second});
        else if (want->second != got->second)
            differences.push_back({"file " + name, want->second, got->second});
    }
    // A recording has no place for deleted inputs, so a run that removes one differs from it even
    // right after record.
    for (const std::string &name : produced.removed)
        differences.push_back({"input " + name + ": removed by the run", "", ""});

    const std::string out = esqltest::read_file(case_directory / "stdout");
    // The file's existence is tested as well, so a missing stdout recording is a difference even
    // when the run printed nothing.
    if (!fs::exists(case_directory / "stdout") || out != produced.out)
        differences.push_back({"standard output", out, produced.out});
    const int status = recorded_status(case_directory);
    // Without the test for a negative status, a run that timed out (-1) would agree with a case
    // that has no status file (-1).
    if (status < 0 || status != produced.status)
        differences.push_back({"exit status", std::to_string(status), std::to_string(produced.status)});
    if (!produced.err.empty())
        differences.push_back({"standard error", "", produced.err});
    return differences;
}

void record(const fs::path &case_directory, const Produced &produced)
{
    // write_tree only adds and overwrites, so outputs the translator no longer writes would
    // otherwise stay in the recording.
    fs::remove_all(case_directory / "expected");
    write_tree(case_directory / "expected", produced.files);
    esqltest::write_file(case_directory / "stdout", produced.out);
    esqltest::write_file(case_directory / "status", std::to_string(produced.status) + "\n");
}

std::vector<std::string> gate_sources(const Files &outputs)
{
    std::set<std::string> included;
    for (const auto &[name, text] : outputs)
        for (const std::string &target : quoted_includes(name, text))
            if (target != name && outputs.count(target) != 0)
                included.insert(target);
    std::vector<std::string> sources;
    for (const auto &[name, text] : outputs)
        if (!ends_with(name, ".lis") && included.count(name) == 0)
            sources.push_back(name);
    return sources;
}

std::string library_options(const std::vector<std::pair<std::string, std::string>> &directory_and_name)
{
    std::string options;
    // Each group starts with a blank, because compile_and_link appends the result directly behind
    // the quoted program name.
    for (const auto &[directory, name] : directory_and_name)
        options += " -L" + directory + " -Wl,-rpath," + directory + " -l" + name;
    return options;
}

Built compile_and_link(const fs::path &directory, const std::string &source, bool cplusplus,
                       const std::string &program, const std::string &link, const std::string &extra)
{
    // -x fixes the language whatever the file's suffix is, so a recorded "prog.c" can be compiled
    // as C++.
    const std::string compiler = cplusplus ? std::string(CXX_COMPILER) + " -std=gnu++17 -x c++"
                                           : std::string(C_COMPILER) + " -std=gnu17 -x c";
    // The cd makes the relative source, program and `extra` names resolve in `directory`. "-x
    // none" ends the forced language; without it the compiler would read the objects in `extra` as
    // source text.
    const std::string command = "cd '" + directory.string() + "' && " + compiler +
                                " -Wall -Wextra -Werror " + SANITIZER_FLAGS + " '" + source +
                                "' -x none " + extra + " -o '" + program + "'" + link;
    const fs::path log = directory / (program + ".log");
    Built built;
    built.ok = run_command(command + " > '" + log.string() + "' 2>&1") == 0;
    built.log = command + "\n" + esqltest::read_file(log);
    return built;
}

// The names a program takes from shared libraries.
Built compile_gate(const fs::path &case_directory, bool shipped)
{
    const fs::path directory = esqltest::fresh_directory();
    // Inputs go first, so that a recorded output of the same name, an input the run changed,
    // replaces the original.
    write_tree(directory, read_tree(case_directory / "input"));
    Files outputs = read_tree(case_directory / "expected");
    // Recorded texts hold the marker, so the real directory has to return before the compiler sees
    // any path in them.
    for (auto &[name, text] : outputs)
        text = from_marker(std::move(text));
    write_tree(directory, outputs);
    const bool cplusplus = is_cplusplus(read_arguments(case_directory / "options"));

    // Programs without their own main link with this one.
    esqltest::write_file(directory / "weak_main.c", "__attribute__((weak)) int main(void) { return 0; }\n");
    Built built;
    // The object is built once as C and joins each link; being weak, its main gives way to one the
    // program defines.
    built.ok = run_command("cd '" + directory.string() + "' && " + C_COMPILER +
                           " -c weak_main.c -o weak_main.o") == 0;
    if (!built.ok)
        built.log = "the stand-in main did not compile\n";
    const std::string link =
        shipped ? library_options({{EMBEDRT_LIBRARY_DIR, "embedrt"}, {FORMSRT_LIBRARY_DIR, "formsrt"},
                                   {FORMSRT_LIBRARY_DIR, "formsrtdata"}, {QA_LIBRARY_DIR, "qa"}})
                : library_options({{RECRT_LIBRARY_DIR, "recrt"}, {QA_LIBRARY_DIR, "qa"}});
    for (const std::string &source : gate_sources(outputs)) {
        // The first failure ends the gate, so the log's last entry is the failing one and
        // `programs` counts it too.
        if (!built.ok)
            break;
        // "inc/prog.c" becomes "inc_prog_c.run", which puts the program and its log at the top of
        // the directory.
        const std::string program = test_name(source) + ".run";
        const Built one = compile_and_link(directory, source, cplusplus, program, link, "weak_main.o");
        built.ok = one.ok;
        built.log += one.log;
        ++built.programs;
    }
    fs::remove_all(directory);
    return built;
}

}  // namespace golden
