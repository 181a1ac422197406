/* The runner of the translator's recorded cases. A golden case is a
 * directory of input files, the esql arguments, and the recorded outputs,
 * standard output and exit status (golden/README); the runner translates it
 * in a fresh directory, compares, rewrites the recording on request, and
 * compiles and links the recorded outputs. The end-to-end tests share its
 * file and compiler helpers. */
#ifndef EMBED_TRANSLATOR_TESTS_GOLDEN_RUNNER_H
#define EMBED_TRANSLATOR_TESTS_GOLDEN_RUNNER_H

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace golden {

/* Files by their path relative to a directory ("prog.c", "inc/defs.c"). */
using Files = std::map<std::string, std::string>;

/* The marker that stands for the installation's files directory in
 * recorded texts. */
inline constexpr const char *kFilesMarker = "<files>";

/* The environment variable that, set to 1, makes the runs rewrite their
 * recordings instead of comparing with them. */
inline constexpr const char *kUpdateVariable = "ZR_GOLDEN_UPDATE";

bool update_requested();

/* The case names of a comma-separated list ("family/case,..."). */
std::vector<std::string> case_list(const std::string &joined);

/* A case name as a test name: every character other than a letter or a
 * digit becomes "_". */
std::string test_name(const std::string &case_name);

/* The arguments of an options file, one a line; blank lines are skipped.
 * A missing file gives none. */
std::vector<std::string> read_arguments(const std::filesystem::path &options);

/* Whether the arguments ask for C++ (-cplusplus, compared case-blind). */
bool is_cplusplus(const std::vector<std::string> &arguments);

/* Every regular file under `directory`, recursively; none when it is
 * missing. */
Files read_tree(const std::filesystem::path &directory);
void write_tree(const std::filesystem::path &directory, const Files &files);

/* A text with the files directory replaced by the marker, and back. */
std::string to_marker(std::string text);
std::string from_marker(std::string text);

/* What one translation of a case gave, with the marker in place. */
struct Produced {
    int status = -1;          /* -1: the program did not exit (killed at its time-out) */
    std::string out;          /* standard output */
    std::string err;          /* standard error */
    Files files;              /* new files and changed inputs */
    std::vector<std::string> removed;   /* inputs the run deleted */
};

/* Lays the case's inputs out in a fresh directory, runs esql there with
 * -q, the case's arguments and its standard input, and collects what it
 * left. */
Produced translate(const std::filesystem::path &case_directory);

/* Whether esql ran to an exit of its own: it was started, and it neither
 * hung nor died of a signal. */
bool ran(const Produced &produced);

/* One way in which a run differs from its recording. */
struct Difference {
    std::string what;
    std::string expected;
    std::string actual;
};

/* The differences between `produced` and the case's recording; empty when
 * they agree. Standard error must be empty. */
std::vector<Difference> compare(const std::filesystem::path &case_directory, const Produced &produced);

/* Rewrites the case's recording (expected/, stdout, status) from
 * `produced`. */
void record(const std::filesystem::path &case_directory, const Produced &produced);

/* The recorded exit status of a case (status file), -1 when missing. */
int recorded_status(const std::filesystem::path &case_directory);

/* The recorded outputs that the compile gate compiles: every file but
 * listings (.lis) that no other recorded output includes by a quoted
 * include line. */
std::vector<std::string> gate_sources(const Files &outputs);

/* The result of a compiler run. */
struct Built {
    bool ok = false;
    int programs = 0;         /* programs linked (or tried) */
    std::string log;          /* the commands and the compiler's messages */
};

/* Compiles `source` (relative to `directory`) warning-free as C
 * (-std=gnu17) or C++ (-std=gnu++17) and links it into `program` with the
 * libraries of `link` (e.g. " -L/dir -Wl,-rpath,/dir -lrecrt"); `extra`
 * objects join the link. The build's sanitizer flags apply. */
Built compile_and_link(const std::filesystem::path &directory, const std::string &source, bool cplusplus,
                       const std::string &program, const std::string &link,
                       const std::string &extra = "");

/* Link options naming each library with its directory, found at run time
 * through the same directory. */
std::string library_options(const std::vector<std::pair<std::string, std::string>> &directory_and_name);

/* The compile gate over a case's recording: lays the inputs and recorded
 * outputs out in a fresh directory and compiles and links each gate
 * source with the recording run time and the QA stand-in, or with the
 * shipped run-time libraries when `shipped` (a weak main stands in for
 * programs without one). */
Built compile_gate(const std::filesystem::path &case_directory, bool shipped = false);

}  // namespace golden

#endif
