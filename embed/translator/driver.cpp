// The translator's driver: the run over the command line's file groups
// (each starting afresh and taking its options), the naming and opening of
// each group's input, output and listing, the standard include lines, and
// the exception handler that ends the run.
// Generated code goes to a new file beside its target that replaces the
// target only once complete; a fatal error or an unexpected exception
// removes it, so no half-written output is left behind.
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <portlayer/er.h>
#include <portlayer/ex.h>
#include <portlayer/lo.h>
#include <portlayer/nm.h>
#include <portlayer/pc.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>

#include "fe_errors.h"
#include "fe_start.h"

#include "codegen/codegen.h"
#include "codegen/labels.h"
#include "diagnostics.h"
#include "esq_state.h"
#include "later_parts.h"
#include "scan/include_files.h"
#include "scan/scanner.h"

namespace {

constexpr int32_t kTextRoom = 262;

// The texts of the exception handler, fetched once per run.
const char *interrupted_text = "";
const char *exception_text = "";
const char *exception_line_text = "";

bool translated_before = false;

// The terminal's interrupt and quit signals only note that they came
// (esq_note_interrupt), without restart, so that a read waiting for input
// returns at once. A signal the program was started ignoring stays ignored.
void catch_interrupts()
{
    for (const int signal : {SIGINT, SIGQUIT}) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = esq_note_interrupt;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

// A group's input file and its output are read and written through
// buffers of 64 KB, a large program in few system calls. A group's files
// are closed before the next group opens its own, so one buffer each
// serves every group.
using FileBuffer = std::array<char, 64 * 1024>;
FileBuffer input_buffer;
FileBuffer output_buffer;

// Gives a stream just opened `buffer`; should that fail, it keeps its own.
void use_buffer(FILE *stream, FileBuffer &buffer)
{
    std::setvbuf(stream, buffer.data(), _IOFBF, buffer.size());
}

// The names of the current file, which the state points to.
std::string input_name;
std::string input_ext;
std::string output_path;

// The output being written: a new file beside its target, renamed over
// the target when the file is complete.
struct PendingOutput {
    bool open = false;
    LOCATION target{};
    LOCATION temporary{};
};
PendingOutput pending;

// Removes the output that was being written, leaving its target alone.
void discard_output()
{
    if (!pending.open)
        return;
    pending.open = false;
    SIclose(eq->outfile);
    eq->outfile = stdout;
    LOdelete(&pending.temporary);
}

// Completes the output: closed, then renamed over its target.
void finish_output()
{
    if (!pending.open)
        return;
    pending.open = false;
    const bool written = SIclose(eq->outfile) == OK;
    eq->outfile = stdout;
    if (!written || LOrename(&pending.temporary, &pending.target) != OK) {
        LOdelete(&pending.temporary);
        er_write(E_EQ0007_NO_OUTPUT, EQ_FATAL, 2, const_cast<char *>(LOtos(&pending.target)),
                 esq_name());
    }
}

void close_listing()
{
    if (eq->listfile != nullptr && eq->listfile != stdout)
        SIclose(eq->listfile);
    eq->listfile = nullptr;
}

void close_input()
{
    if (eq->infile != nullptr && eq->infile != stdin)
        SIclose(eq->infile);
    eq->infile = stdin;
}

void print_text(const char *format, int32_t nargs, void *a1 = nullptr, void *a2 = nullptr,
                void *a3 = nullptr, void *a4 = nullptr)
{
    std::array<char, kTextRoom> text{};
    ZRUGfmt(text.data(), kTextRoom, format, nargs, a1, a2, a3, a4);
    SIfprintf(stdout, "%s\n", text.data());
}

[[noreturn]] void end_of_run(int32_t exception)
{
    // The include outputs still open are unfinished: they are removed.
    if (exception != EQ_EX_QUIET)
        while (inc_active() != 0)
            inc_pop_quiet();
    if (exception == EQ_EX_INTERRUPT)
        print_text(interrupted_text, 1, const_cast<char *>(esq_name()));
    close_listing();
    discard_output();
    if (exception == EQ_EX_PAGER_QUIT || exception == EQ_EX_QUIET || exception == EQ_EX_FATAL ||
        exception == EQ_EX_INTERRUPT) {
        close_input();
        PCexit(er_status());
    }
    int32_t number = exception;
    int32_t line = eq->line;
    print_text(exception_text, 4, const_cast<char *>(esq_name()), &number,
               const_cast<char *>(eq->filename != nullptr ? eq->filename : ""), &line);
    if (line > 0)
        print_text(exception_line_text, 0);
    SIflush(stdout);
    PCexit(-1);
}

int32_t esq_handler(EX_ARGS *args)
{
    if (args->exarg_num == EX_UNWIND)
        return EX_RESIGNAL;
    end_of_run(args->exarg_num);
}

[[noreturn]] void fatal_with_name(int32_t message, const char *name)
{
    er_write(message, EQ_FATAL, 2, const_cast<char *>(name), esq_name());
    PCexit(1);
}

// Opens the input of the group and names the file: "stdin" in
// standard-input mode; otherwise the name, with the default extension when
// it has none.
void open_input(char *file, LOCATION &input)
{
    if ((eq->eq_flags & EQ_STDIN) != 0) {
        eq->infile = stdin;
        input_name = "stdin";
        input_ext.clear();
        LOfroms(LO_PATH_FILE, "stdin", &input);
    } else {
        std::string name = file;
        if (LOfroms(LO_PATH_FILE, name.c_str(), &input) != OK)
            fatal_with_name(E_EQ0005_NO_INPUT, name.c_str());
        std::array<char, LO_NM_LEN> suffix{};
        if (LOdetail(&input, nullptr, nullptr, suffix.data()) != OK)
            fatal_with_name(E_EQ0005_NO_INPUT, name.c_str());
        if (suffix[0] == '\0') {
            name += '.';
            name += eq->def_in;
            if (LOfroms(LO_PATH_FILE, name.c_str(), &input) != OK)
                fatal_with_name(E_EQ0005_NO_INPUT, name.c_str());
        }
        FILE *stream = nullptr;
        if (SIopen(&input, "r", &stream) != OK)
            fatal_with_name(E_EQ0005_NO_INPUT, name.c_str());
        use_buffer(stream, input_buffer);
        // A directory opens but cannot be read.
        const int first = std::fgetc(stream);
        if (first == EOF && std::ferror(stream) != 0) {
            SIclose(stream);
            fatal_with_name(E_EQ0005_NO_INPUT, name.c_str());
        }
        if (first != EOF)
            std::ungetc(first, stream);
        eq->infile = stream;
        std::array<char, LO_NM_LEN> prefix{};
        LOdetail(&input, nullptr, prefix.data(), suffix.data());
        input_name = prefix.data();
        input_ext = suffix.data();
    }
    eq->filename = input_name.c_str();
    eq->ext = input_ext.c_str();
}

// A location in the input's directory named "<file>.<extension>".
LOCATION beside_input(const LOCATION &input, const char *extension)
{
    LOCATION loc = input;
    const std::string name = input_name + "." + extension;
    if (LOfstfile(name.c_str(), &loc) != OK)
        fatal_with_name(E_EQ0007_NO_OUTPUT, name.c_str());
    return loc;
}

void open_output(bool has_file, const LOCATION &input)
{
    if ((eq->eq_flags & EQ_STDOUT) != 0 && eq->outname != nullptr)
        er_write(E_EQ0006_F_TWICE, EQ_FATAL, 1, esq_name());
    if ((eq->eq_flags & EQ_STDOUT) != 0 || (eq->outname == nullptr && !has_file)) {
        eq->outfile = stdout;
        eq->outname = "stdout";
        return;
    }
    LOCATION target{};
    if (eq->outname != nullptr) {
        if (LOfroms(LO_PATH_FILE, eq->outname, &target) != OK)
            fatal_with_name(E_EQ0007_NO_OUTPUT, eq->outname);
    } else {
        target = beside_input(input, eq->def_out);
    }
    if ((eq->eq_flags & EQ_STDIN) == 0)
        esq_samefile(&input, &target, 1);
    FILE *stream = nullptr;
    if (SIopen_unique(&target, &pending.temporary, &stream) != OK)
        fatal_with_name(E_EQ0007_NO_OUTPUT, LOtos(&target));
    use_buffer(stream, output_buffer);
    pending.target = target;
    pending.open = true;
    eq->outfile = stream;
    output_path = LOtos(&target);
    eq->outname = output_path.c_str();
}

void open_listing(const LOCATION &input)
{
    if ((eq->eq_flags & EQ_LIST) == 0)
        return;
    const LOCATION listing = beside_input(input, "lis");
    if ((eq->eq_flags & EQ_STDIN) == 0)
        esq_samefile(&input, &listing, 2);
    if (pending.open)
        esq_samefile(&pending.target, &listing, 3);
    FILE *stream = nullptr;
    if (SIopen(&listing, "w", &stream) != OK)
        fatal_with_name(E_EQ0008_NO_LISTING, LOtos(&listing));
    eq->listfile = stream;
}

// The include lines that start every output.
void write_standard_includes()
{
    const bool cplusplus = eq->lang == EQ_CPLUSPLUS;
    const bool prototypes = cplusplus || (eq_private & EQP_PROTOTYPES) != 0;
    const std::array<const char *, 2> names = {prototypes ? "eqpname.h" : "eqdef.h",
                                               cplusplus ? "eqdefcc.h" : "eqdefc.h"};
    for (std::size_t i = 0; i < (prototypes ? 2u : 1u); ++i) {
        LOCATION loc{};
        NMloc(LO_FILES, LO_PATH_FILE, names[i], &loc);
        gen_include(LOtos(&loc), nullptr, nullptr);
    }
}

// A test hook: ZR_ESQL_TEST_SIGNAL names an exception to raise before the
// parser runs, so that the handler's treatment of unexpected exceptions
// can be seen from outside.
void test_signal()
{
    char *value = nullptr;
    NMgtAt("ZR_ESQL_TEST_SIGNAL", &value);
    if (value != nullptr && value[0] != '\0')
        EXsignal(static_cast<int32_t>(std::strtol(value, nullptr, 0)), 0);
}

void run(int argc, char **argv)
{
    if (argc <= 1) {
        gr_mechanism(0);
        esq_badflag(0, 0, 0, 0, 0);
    }
    eq->eq_flags = 0;
    eq->filename = ERget(EQ_T_NO_FILE);
    eq->ext = "";
    eq->infile = stdin;
    dml->dml_lang = DML_DRAL;
    dml->dml_calls = nullptr;
    dml->dml_scan = nullptr;
    dml->dml_string_continue = nullptr;
    dml->dml_comment = nullptr;
    dml->dml_flush = nullptr;
    interrupted_text = ERget(EQ_T_INTERRUPTED);
    exception_text = ERget(EQ_T_EXCEPTION);
    exception_line_text = ERget(EQ_T_EXCEPTION_LINE);

    char **arguments = argv + 1;
    while (*arguments != nullptr) {
        char *file = nullptr;
        esq_flags(&arguments, &file);
        if (argc == 2 && eq->lang == EQ_CPLUSPLUS)
            esq_badflag(0, 0, 0, 0, 0);
        esq_file(file);
    }
}

}  // namespace

void esq_main(int argc, char **argv)
{
    // The portability layer's exception frames serve every program as it
    // stands (they unwind with C++ exceptions), so no program declares
    // itself their client first: the run starts with the front-end
    // utilities.
    if (ZRUGinit() != 0)
        PCexit(1);
    catch_interrupts();
    if (EXguard(esq_handler, [argc, argv] { run(argc, argv); }) != 0)
        PCexit(1);
    PCexit(er_status());
}

int32_t esq_file(char *file)
{
    eq->listfile = nullptr;
    if (translated_before && (eq->eq_flags & EQ_STDIN) == 0 && file == nullptr) {
        er_write(E_EQ000A_NO_FILE, EQ_WARN, 0);
        return 0;
    }
    translated_before = true;
    if (file == nullptr)
        eq->eq_flags |= EQ_STDIN;

    if ((eq_private & EQP_DUMP_LIST) != 0 && (eq_private & EQP_DUMP_OUT) != 0)
        er_write(E_EQ0004_TL_AND_TO, EQ_FATAL, 1, esq_name());

    LOCATION input{};
    open_input(file, input);
    open_output(file != nullptr, input);
    open_listing(input);
    inc_basedir(&input);

    if ((eq_private & EQP_DUMP_LIST) != 0 && eq->listfile != nullptr)
        eq->dumpfile = eq->listfile;
    else if ((eq_private & EQP_DUMP_OUT) != 0)
        eq->dumpfile = eq->outfile;
    else
        eq->dumpfile = stdout;

    if ((eq->eq_flags & EQ_STDIN) != 0)
        print_text(ERget(EQ_T_BANNER_STDIN), 1, const_cast<char *>(esq_name()));
    else
        print_text(ERget(EQ_T_BANNER), 2, const_cast<char *>(esq_name()), file);

    if ((eq->eq_flags & EQ_SETLINE) != 0)
        gen_line(nullptr);

    if ((eq->eq_flags & EQ_FIPSWARN) != 0) {
        if ((eq->eq_flags & EQ_BLANK_PAD) == 0)
            er_write(E_EQ051F_FIPS_OPTION, EQ_WARN, 1, "-blank_pad");
        if ((eq->eq_flags & EQ_CHECK_EOS) == 0)
            er_write(E_EQ051F_FIPS_OPTION, EQ_WARN, 1, "-check_eos");
    }

    write_standard_includes();
    test_signal();
    yyparse();

    inc_pop_all();
    close_input();
    finish_output();
    close_listing();
    eq->dumpfile = stdout;
    gr_mechanism(6);
    return 0;
}

int32_t esq_flags(char ***argv, char **file)
{
    esq_newfile();
    gr_mechanism(0);
    ESQ_GROUP_OPTIONS options;
    esq_read_options(argv, file, options);
    for (const std::string &directory : options.include_dirs)
        inc_add_inc_dir(directory.c_str());
    if (options.int_size != 0)
        gr_mechanism(9, "int", options.int_size);
    if (options.refused) {
        std::array<int32_t, 4> c{};
        for (std::size_t i = 0; i < c.size() && i < options.bad_option.size(); ++i)
            c[i] = static_cast<unsigned char>(options.bad_option[i]);
        esq_badflag(options.bad_option.empty() ? 0 : 1, c[0], c[1], c[2], c[3]);
    }
    gr_mechanism(1);
    return 0;
}

void esq_newfile()
{
    sc_needline();
    lbl_init();
    gr_mechanism(3);
    eq->outname = nullptr;
    eq->dumpfile = stdout;
    eq->line = 0;
    dml->dml_exec = 0;
    ecs_reset();
    esqlca_set(6);
}

void esq_samefile(const LOCATION *a, const LOCATION *b, int32_t which)
{
    if (LOsame(a, b) == 0)
        return;
    const int32_t message = which == 1   ? E_EQ0011_OUT_IS_IN
                            : which == 2 ? E_EQ0012_LIST_IS_IN
                                         : E_EQ0013_LIST_IS_OUT;
    er_write(message, EQ_FATAL, 1, const_cast<char *>(LOtos(a)));
}
