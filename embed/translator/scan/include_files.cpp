// Include files: resolving an INCLUDE statement's name, the stack of open
// include files with their parents' state, and each include's own output.
// An output goes to a new file beside its target that replaces the target
// when the include has been read, so neither a fatal error nor an output
// that would overwrite its own input leaves a damaged file; each output is
// written once per run.
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/lo.h>
#include <portlayer/me.h>
#include <portlayer/nm.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>

#include "codegen/codegen.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "pools.h"
#include "scan/include_files.h"

void (*inc_pass2)(int32_t start, int32_t nowrite) = nullptr;
int32_t lex_need_input = 0;

namespace {

// The include stack changed the input since the scanner last asked.
bool input_changed = false;

// The next token comes from a new input: a line of it is read first, and
// the scanner starts it afresh.
void new_input()
{
    lex_need_input = 1;
    input_changed = true;
}

constexpr int32_t kNameBlock = 262;
constexpr std::size_t kNameMax = kNameBlock - 1;
constexpr std::size_t kMaxDirectories = 7;

INC_REQUEST request{};
INC_FILE *stack = nullptr;
STR_TABLE *names = nullptr;
char *names_end = nullptr;   // the end of the open includes' names

std::array<LOCATION, kMaxDirectories> directories{};
std::size_t directory_count = 0;
std::string base_directory;   // of the main input, with its "/"; empty: the current one
std::string main_input;       // the main input's path: including it would read it again

std::vector<std::string> written;   // the include outputs of this run

std::string directory_of(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash + 1);
}

char *keep(const std::string &text) { return str_add(names, text.c_str()); }

int32_t refuse(int32_t message, const char *name)
{
    er_write(message, EQ_ERROR, 1, name);
    request = {};
    return 3;
}

// Whether two paths name one file: exactly the same text, or the same
// file on disk ("./x.sc", links).
bool same_file(const char *a, const char *b)
{
    if (std::strcmp(a, b) == 0)
        return true;
    LOCATION first{};
    LOCATION second{};
    return LOfroms(LO_PATH_FILE, a, &first) == OK && LOfroms(LO_PATH_FILE, b, &second) == OK &&
           LOsame(&first, &second) != 0;
}

// Whether `path` is being read already: an open include file or the main
// input. Names compare exactly, as the file system names them.
bool on_stack(const char *path)
{
    if (!main_input.empty() && same_file(main_input.c_str(), path))
        return true;
    for (const INC_FILE *entry = stack; entry != nullptr; entry = entry->inc_next)
        if (same_file(entry->inc_pathfile, path))
            return true;
    return false;
}

// Whether `path` is an output being written: the current one or a parent's.
bool being_written(const char *path)
{
    if (eq->outfile != stdout && eq->outname != nullptr && same_file(eq->outname, path))
        return true;
    for (const INC_FILE *entry = stack; entry != nullptr; entry = entry->inc_next)
        if (entry->inc_outfile != stdout && entry->inc_outname != nullptr && same_file(entry->inc_outname, path))
            return true;
    return false;
}

bool already_written(const std::string &path)
{
    for (const std::string &name : written)
        if (name == path)
            return true;
    return false;
}

// An opened file that cannot be read (a directory) is refused like a
// missing one.
bool open_for_reading(const LOCATION &location, FILE *&stream)
{
    if (SIopen(&location, "r", &stream) != OK)
        return false;
    const int first = std::fgetc(stream);
    if (first == EOF && std::ferror(stream) != 0) {
        SIclose(stream);
        return false;
    }
    if (first != EOF)
        std::ungetc(first, stream);
    return true;
}

// The -h directory that holds `name`, joined to it; false when none does.
bool search_directories(const char *name, LOCATION &found)
{
    for (std::size_t i = 0; i < directory_count; ++i) {
        found = directories[i];
        if (LOfstfile(name, &found) == OK && LOexist(&found) == OK)
            return true;
    }
    return false;
}

void write_line_directive(int32_t line)
{
    const int32_t saved = eq->line;
    eq->line = line;
    gen_line(nullptr);
    eq->line = saved;
}

void pop(bool quiet)
{
    INC_FILE *entry = stack;
    if (entry == nullptr)
        return;
    SIclose(eq->infile);
    if ((entry->inc_flags & INC_NOWRITE) == 0) {
        const bool closed = SIclose(eq->outfile) == OK;
        if (quiet) {
            LOdelete(&entry->inc_temporary);
        } else if (!closed || LOrename(&entry->inc_temporary, &entry->inc_target) != OK) {
            LOdelete(&entry->inc_temporary);
            er_write(E_EQ0210_NO_INCLUDE_OUTPUT, EQ_ERROR, 1, LOtos(&entry->inc_target));
        }
    }
    if (!quiet && inc_pass2 != nullptr)
        inc_pass2(0, static_cast<int32_t>(entry->inc_flags & INC_NOWRITE));
    eq->line = entry->inc_line;
    eq->infile = entry->inc_infile;
    eq->outfile = entry->inc_outfile;
    eq->filename = entry->inc_filename;
    eq->ext = entry->inc_ext;
    eq->outname = entry->inc_outname;
    str_reset(names, entry->inc_names);
    names_end = entry->inc_names;
    stack = entry->inc_next;
    MEfree(entry);
    out_suspend = stack != nullptr && (stack->inc_flags & INC_NOWRITE) != 0 ? 1 : 0;
    // The parent's output goes on after a newline; a line directive comes
    // after it, so that it names the line that follows it.
    if (!quiet) {
        out_emit("\n");
        if ((eq->eq_flags & EQ_SETLINE) != 0)
            write_line_directive(eq->line + 1);
    }
    new_input();
}

void dump_text(FILE *dump, const char *text) { SIfprintf(dump, "%s", text != nullptr ? text : ""); }

}  // namespace

int32_t inc_include(const char *name, int32_t angle)
{
    if (names == nullptr)
        names = str_new(kNameBlock);
    str_reset(names, names_end);
    request = {};
    request.f_flags = (eq->eq_flags & EQ_INCNOWRT) != 0 ? INC_NOWRITE : 0;
    if (name == nullptr)
        name = "";

    char *value = nullptr;
    NMgtAt(name, &value);
    std::string text = value != nullptr && value[0] != '\0' ? value : name;
    LOCATION location{};
    if (LOfroms(LO_PATH_FILE, text.c_str(), &location) != OK)
        return refuse(E_EQ0207_BAD_NAME, text.c_str());
    std::array<char, LO_NM_LEN> file{};
    std::array<char, LO_NM_LEN> extension{};
    if (LOdetail(&location, nullptr, file.data(), extension.data()) != OK)
        return refuse(E_EQ0207_BAD_NAME, text.c_str());
    // Without an extension the include's default one (-n) is taken.
    std::string ext = extension.data();
    if (ext.empty()) {
        ext = eq->in_ext != nullptr ? eq->in_ext : "";
        text += '.';
        text += ext;
        if (LOfroms(LO_PATH_FILE, text.c_str(), &location) != OK)
            return refuse(E_EQ0207_BAD_NAME, text.c_str());
    }

    std::string path;
    std::string username;
    std::string remotename;
    const std::string stem = text.substr(0, text.size() - ext.size() - (ext.empty() ? 0 : 1));
    const std::string out_ext = eq->out_ext != nullptr ? eq->out_ext : "";
    if (angle != 0) {
        if ((eq->eq_flags & EQ_COMPATLIB) != 0) {
            username = "<" + stem + "." + out_ext + ">";
            request.f_flags |= INC_ANGLE;
        }
        LOCATION found = location;
        if (LOisfull(&location) == 0 && !search_directories(text.c_str(), found))
            return refuse(E_EQ0226_NOT_FOUND, text.c_str());
        path = LOtos(&found);
    } else if (LOisfull(&location) != 0) {
        path = text;
    } else {
        // Relative to the file that includes it.
        path = (stack != nullptr ? directory_of(stack->inc_pathfile) : base_directory) + text;
        remotename = directory_of(path) + file.data() + "." + out_ext;
        request.f_flags |= INC_REMOTE;
    }
    const std::string outname = directory_of(path) + file.data() + "." + out_ext;
    for (const std::string *kept : std::array<const std::string *, 3>{&path, &outname, &username})
        if (kept->size() > kNameMax)
            return refuse(E_EQ0207_BAD_NAME, kept->c_str());

    request.f_pathfile = keep(path);
    request.f_file = keep(file.data());
    request.f_more = keep("");
    request.f_outname = keep(outname);
    request.f_username = keep(username);
    request.f_remotename = keep(remotename);
    request.f_ext = keep(ext);
    return 1;
}

void inc_push_file()
{
    if (request.f_pathfile == nullptr)
        return;
    if (on_stack(request.f_pathfile)) {
        refuse(E_EQ0209_INCLUDED_AGAIN, request.f_pathfile);
        return;
    }
    LOCATION input{};
    FILE *in = nullptr;
    if (LOfroms(LO_PATH_FILE, request.f_pathfile, &input) != OK || !open_for_reading(input, in)) {
        refuse(E_EQ0208_NO_INCLUDE, request.f_pathfile);
        return;
    }
    LOCATION target{};
    LOCATION temporary{};
    FILE *out = nullptr;
    uint32_t flags = request.f_flags;
    if ((flags & INC_NOWRITE) != 0 || already_written(request.f_outname)) {
        flags |= INC_NOWRITE;
    } else {
        LOfroms(LO_PATH_FILE, request.f_outname, &target);
        // Neither this file nor one being read or written may be overwritten.
        if (LOsame(&input, &target) != 0 || on_stack(request.f_outname) || being_written(request.f_outname) ||
            SIopen_unique(&target, &temporary, &out) != OK) {
            SIclose(in);
            refuse(E_EQ0210_NO_INCLUDE_OUTPUT, request.f_outname);
            return;
        }
        written.emplace_back(request.f_outname);
    }

    auto *entry = static_cast<INC_FILE *>(ZRMEreqmem(0, sizeof(INC_FILE), 1, nullptr));
    if (entry == nullptr)
        er_no_memory(sizeof(INC_FILE), "inc_push_file()");
    entry->inc_line = eq->line;
    entry->inc_flags = flags;
    entry->inc_infile = eq->infile;
    entry->inc_outfile = eq->outfile;
    entry->inc_pathfile = request.f_pathfile;
    entry->inc_filename = eq->filename;
    entry->inc_ext = eq->ext;
    entry->inc_more = request.f_more;
    entry->inc_outname = eq->outname;
    entry->inc_next = stack;
    entry->inc_names = names_end;
    entry->inc_target = target;
    entry->inc_temporary = temporary;
    stack = entry;
    names_end = names->s_pos;

    // The parent's output includes the translated file.
    const char *line_name = (flags & INC_ANGLE) != 0    ? request.f_username
                            : (flags & INC_REMOTE) != 0 ? request.f_remotename
                                                        : request.f_outname;
    gen_include(line_name, nullptr, request.f_more);
    out_suspend = (flags & INC_NOWRITE) != 0 ? 1 : 0;

    eq->line = 0;
    eq->filename = request.f_file;
    eq->ext = request.f_ext;
    eq->outname = request.f_outname;
    eq->infile = in;
    if ((flags & INC_NOWRITE) == 0) {
        eq->outfile = out;
        if (inc_pass2 != nullptr)
            inc_pass2(1, 0);
    }
    if ((eq->eq_flags & EQ_SETLINE) != 0)
        gen_line(nullptr);
    request = {};
    new_input();
}

void inc_pop_file() { pop(false); }

bool inc_new_input()
{
    const bool changed = input_changed;
    input_changed = false;
    return changed;
}

void inc_pop_quiet() { pop(true); }

void inc_pop_all()
{
    while (stack != nullptr)
        pop(false);
}

int32_t inc_active() { return stack != nullptr ? 1 : 0; }

void inc_add_inc_dir(const char *directory)
{
    if (directory == nullptr) {
        er_write(E_EQ0225_NO_DIR_NAME, EQ_ERROR, 0);
        return;
    }
    if (directory[0] == '\0')
        return;
    if (directory_count == kMaxDirectories) {
        er_write(E_EQ0223_TOO_MANY_DIRS, EQ_ERROR, 1, "7");
        return;
    }
    std::string path = directory;
    if (path.back() != '/')
        path += '/';
    LOCATION location{};
    if (LOfroms(LO_PATH, path.c_str(), &location) != OK || LOisdir(&location) == 0) {
        er_write(E_EQ0224_NOT_A_DIR, EQ_ERROR, 1, directory);
        return;
    }
    directories[directory_count++] = location;
}

void inc_basedir(const LOCATION *input)
{
    base_directory.clear();
    main_input.clear();
    std::array<char, LO_MAX_PATH> path{};
    if (input != nullptr && LOdetail(input, path.data(), nullptr, nullptr) == OK) {
        base_directory = path.data();
        main_input = LOtos(input);
    }
}

void inc_dump()
{
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "INC_DUMP: (");
    if (stack == nullptr)
        SIfprintf(dump, "no ");
    SIfprintf(dump, "stack)\n");
    int32_t index = 0;
    for (const INC_FILE *entry = stack; entry != nullptr; entry = entry->inc_next, ++index) {
        SIfprintf(dump, "  INC[%2d] = 0x%" PRIxPTR ", line # = %d, flags = %d, next = 0x%" PRIxPTR ",\n",
                  static_cast<int>(index), reinterpret_cast<uintptr_t>(entry), static_cast<int>(entry->inc_line),
                  static_cast<int>(entry->inc_flags), reinterpret_cast<uintptr_t>(entry->inc_next));
        SIfprintf(dump, "  f_pathfile(us) = '");
        dump_text(dump, entry->inc_pathfile);
        SIfprintf(dump, "',\n  f_file(parent) = '");
        dump_text(dump, entry->inc_filename);
        SIfprintf(dump, "', f_ext(parent) = '");
        dump_text(dump, entry->inc_ext);
        SIfprintf(dump, "',\n  f_more(us) = '");
        dump_text(dump, entry->inc_more);
        SIfprintf(dump, "', f_outname(parent) = '");
        dump_text(dump, entry->inc_outname);
        SIfprintf(dump, "'\n");
    }
    if (names != nullptr) {
        SIfprintf(dump, "  String order: f_pathfile, f_file, f_more, f_outname, f_username, f_remotename.\n");
        str_dump(names, "Inc Table");
        SIfprintf(dump, "  Old files:\n");
        for (const std::string &name : written)
            SIfprintf(dump, "    %s\n", name.c_str());
    } else {
        SIfprintf(dump, "  Include string table is empty.\n");
    }
    SIflush(dump);
}
