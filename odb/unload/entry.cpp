/* The unload's entry: odb_UtyUnload reads its command line, opens the
 * session and the transaction, builds the class list and writes the text,
 * library and media files. On failure it rolls back, ends the session and
 * deletes every file this run created; whatever happens, the area of the
 * class list is closed and error handling ended once they were set up. */
#include "sections.h"

#include <odb/odbagent.h>
#include <odb/odbcore.h>
#include <odb/toolopts.h>
#include <odb/utillib.h>
#include <portlayer/er.h>
#include <portlayer/ex.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

uint32_t uld_optflag = 0;
int32_t uld_phase = 0;
int32_t uld_errno = ULD_FAILED;
int32_t uld_errmsg = 0;
int32_t uld_mkClsFile = 0;
int32_t uld_mkLibFile = 0;
int32_t uld_mkMediaFile = 0;
int32_t uld_mkSysFile = 0;

namespace {

constexpr int session_agent_failed = 206;
constexpr uint32_t caller_bits = ULD_OPT_PROGRESS | ULD_OPT_SERVER | ULD_OPT_SYSTEM;
constexpr uint32_t content_bits = ULD_OPT_DEFINITION | ULD_OPT_CLASSVALUE | ULD_OPT_INSTANCE;
constexpr int32_t first_session_word = 2048;
constexpr int32_t second_session_word = 256;

/* How the body of the entry ended, besides success and a failure status. */
constexpr int32_t usage_error = -2;
constexpr int32_t path_too_long = -3;

/* The caller's argv strings of this run, by reference; null when not given. */
struct Paths {
    const char *output = nullptr;
    const char *library = nullptr;
    const char *media = nullptr;
    const char *media_family = nullptr;
};

Paths run_paths;

/* What one call has set up, for its clean-up. */
struct Run {
    ODB_CB *cb = nullptr;
    int argc = 0;
    char **argv = nullptr;
    bool area_open = false;
};

/* Everything a previous call may have left: the class list, the scan,
 * the paths, the created-file flags and the option bits of the options. */
void forget_class_list()
{
    suld_cf = nullptr;
    scan_cf = scan_cf_top = nullptr;
    scan_cls = scan_cls_top = scan_cls_lib = nullptr;
}

void reset_run_state()
{
    forget_class_list();
    run_paths = Paths{};
    uld_mkClsFile = uld_mkLibFile = uld_mkMediaFile = 0;
    uld_optflag &= caller_bits;
    uld_phase = 0;
    uld::drop_output();
}

void print_usage()
{
    char text[512];
    int32_t length = 0;
    CL_ERR_DESC error{};
    int32_t language = 0;
    ERlangcode(nullptr, &language);
    if (ERlookup(ULD_USAGE, nullptr, 0, nullptr, text, sizeof text, language, &length, &error, 0, nullptr) == 0)
        std::printf("%.*s\n", static_cast<int>(length), text);
    else
        std::fputs("ERlookup failed\n", stdout);
    std::fflush(stdout);
}

/* The value of the option letter just read: its argv string, or null. */
const char *option_value(const Run &run)
{
    const int index = odb_UtyGetOptVal(run.argc, run.argv, 1);
    return index < run.argc ? run.argv[index] : nullptr;
}

/* Adds an operand to the class list, reporting a refusal with the names
 * the refusal's text shows. */
int32_t add_operand(const char *family, const char *cls)
{
    const int32_t status = uld_SetClassList(family, cls);
    if (status == 0) return 0;
    if (status == ULD_NAME_TOO_LONG) {
        const bool family_too_long = std::strlen(family) > ULD_NAME_SIZE - 1;
        odb_UtyError(ULD_FAILED, status, family_too_long ? ODB_KIND_FAMILY : ODB_KIND_CLASS,
                     uld_CreateMessage(family_too_long ? family : cls), ODB_KIND_END);
    } else if (cls == nullptr) {
        odb_UtyError(ULD_FAILED, status, ODB_KIND_FAMILY, family, ODB_KIND_END);
    } else {
        odb_UtyError(ULD_FAILED, status, ODB_KIND_FAMILY, family, ODB_KIND_CLASS, cls, ODB_KIND_END);
    }
    return status;
}

/* Splits "family" or "family::class" and adds it; usage_error when the
 * operand has another shape. */
int32_t add_class_operand(const char *operand)
{
    const std::string_view text(operand);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return text.empty() ? usage_error : add_operand(operand, nullptr);
    const std::string_view cls = text.substr(colon + 1);
    if (colon == 0 || !cls.starts_with(':') || cls.size() == 1 || cls.find(':', 1) != std::string_view::npos)
        return usage_error;
    const std::string family(text.substr(0, colon));
    const std::string class_name(cls.substr(1));
    return add_operand(family.c_str(), class_name.c_str());
}

/* Reads the options and operands into uld_optflag, the paths and the
 * class list: 0, usage_error, path_too_long or a refusal's status. */
int32_t read_command_line(const Run &run)
{
    int operands = 0;
    odb_UtyInitOpt(run.argc, run.argv);
    for (int letter; (letter = odb_UtyGetOpt(run.argc, run.argv)) != 0;) {
        switch (letter) {
        case 's': uld_optflag |= ULD_OPT_DEFINITION; break;
        case 'c': uld_optflag |= ULD_OPT_COMMENT; break;
        case 'd': {
            const char *word = option_value(run);
            if (word == nullptr) return usage_error;
            if (std::strcmp(word, "class") == 0) uld_optflag |= ULD_OPT_CLASSVALUE;
            else if (std::strcmp(word, "instance") == 0) uld_optflag |= ULD_OPT_INSTANCE;
            else if (std::strcmp(word, "all") == 0) uld_optflag |= ULD_OPT_CLASSVALUE | ULD_OPT_INSTANCE;
            else return usage_error;
            break;
        }
        case 'l': case 'L': case 'm': case 'o': {
            const char *path = option_value(run);
            if (path == nullptr) return usage_error;
            if (std::strlen(path) > ULD_MAX_PATH) {
                odb_UtyError(ULD_PATH_TOO_LONG, 0, ODB_KIND_TEXT, path, ODB_KIND_END);
                return path_too_long;
            }
            if (letter == 'l') uld_optflag |= ULD_OPT_LIBRARY;
            if (letter == 'L') uld_optflag |= ULD_OPT_LIBRARY_NIL;
            if (letter == 'l' || letter == 'L') run_paths.library = path;
            if (letter == 'm') {
                uld_optflag |= ULD_OPT_MEDIA;
                run_paths.media = path;
            }
            if (letter == 'o') run_paths.output = path;
            break;
        }
        case 'M': {
            const char *family = option_value(run);
            if (family == nullptr || run_paths.media_family != nullptr || std::strchr(family, ':') != nullptr ||
                family[0] == '\0')
                return usage_error;
            if (int32_t status = add_operand(family, nullptr)) return status;
            run_paths.media_family = family;
            uld_optflag |= ULD_OPT_MEDIAFAMILY;
            ++operands;
            break;
        }
        default:
            return usage_error;
        }
    }
    if (run_paths.output == nullptr) return usage_error;
    if ((uld_optflag & ULD_OPT_PROGRESS) != 0 && (uld_optflag & ULD_OPT_SYSTEM) == 0) return usage_error;
    if ((uld_optflag & content_bits) == 0) uld_optflag |= content_bits;
    const uint32_t library = uld_optflag & (ULD_OPT_LIBRARY | ULD_OPT_LIBRARY_NIL);
    if (library == (ULD_OPT_LIBRARY | ULD_OPT_LIBRARY_NIL)) return usage_error;
    if (library != 0 && (uld_optflag & ULD_OPT_DEFINITION) == 0) return usage_error;
    if (((uld_optflag & ULD_OPT_MEDIA) != 0) != ((uld_optflag & ULD_OPT_MEDIAFAMILY) != 0)) return usage_error;
    for (int index = odb_UtyGetOptVal(run.argc, run.argv, 0); index < run.argc; ++index, ++operands)
        if (int32_t status = add_class_operand(run.argv[index])) return status;
    odb_UtyTermOpt();
    return operands == 0 ? usage_error : 0;
}

/* A step's failure reported with the general message; returns the status. */
int32_t failed(int32_t status)
{
    odb_UtyError(ULD_FAILED, status, ODB_KIND_END);
    return status;
}

/* Steps 3 to 9 of an unload, inside the recovery point: 0, usage_error,
 * path_too_long or a failure status, each failure already reported. */
int32_t unload_body(void *context)
{
    Run &run = *static_cast<Run *>(context);
    ODB_CB *cb = run.cb;
    if (int32_t status = odb_OpenArea(cb, ULD_AREA, ULD_AREA_SIZE)) return failed(status);
    run.area_open = true;
    uld_phase = 1;
    if (int32_t status = read_command_line(run)) return status;

    ODB_SESPARM parm{};
    if (int32_t status = odb_OmsSsSetDefaultSesParm(cb, &parm)) return failed(status);
    parm.sp_words[0] = first_session_word;
    parm.sp_words[1] = second_session_word;
    if (int32_t status = odb_OmsSsStart(cb, &parm)) return failed(status);
    if ((uld_optflag & ULD_OPT_SERVER) != 0) {
        if (cb->cb_server != 1) return failed(ULD_SERVER_REFUSED);
        cb->cb_flags2 = 0;
    }
    if (int32_t status = odb_OmsTrBegin(cb)) return failed(status);
    if (int32_t status = uld_SetOBOpenMode()) return status;
    if (int32_t status = uld_FillAndCheckClassList()) return status;

    if (int32_t status = uld_OpenFile(run_paths.output)) {
        odb_UtyError(ULD_FAILED, status, ODB_KIND_PATH, run_paths.output, ODB_KIND_END);
        run_paths.output = nullptr;   // not ours: never deleted
        return status;
    }
    if ((uld_optflag & (ULD_OPT_LIBRARY | ULD_OPT_LIBRARY_NIL)) != 0) uld::take_unload_time();
    uld_InitTbl(uld::section_names(), uld::cell_names());
    uld_RegistTbl(1, 1, 0);
    if (int32_t status = uld_Control(uld_SetClsInfo, uld_ClearClsInfo)) return status;   // reported
    if (int32_t status = uld_CloseFile()) return failed(status);
    if ((uld_optflag & (ULD_OPT_LIBRARY | ULD_OPT_LIBRARY_NIL)) != 0)
        if (int32_t status = uld_WriteLibFile(run_paths.library)) return failed(status);
    if ((uld_optflag & ULD_OPT_MEDIA) != 0)
        if (int32_t status = uld_UnloadMedia(cb, run_paths.media, run_paths.media_family)) return failed(status);

    uld::InterruptsHeld held;
    if (int32_t status = odb_OmsTrEnd(cb)) return failed(status);
    if (int32_t status = odb_OmsSsEnd(cb)) return failed(status);
    odb_UtyError(ULD_DONE, 0, ODB_KIND_END);
    return 0;
}

void delete_if_created(const char *path, int32_t created)
{
    if (path != nullptr && created != 0) unlink(path);
}

/* Undoes a failed run: the transaction, the session and the files. */
void undo_run(ODB_CB *cb)
{
    uld::InterruptsHeld held;
    uld_ClearClsInfo();   // what was gathered for a class cut short
    int32_t active = 0;
    if (odb_OmsTrCheck(cb, &active) == 0 && active != 0) odb_OmsTrRestore(cb);
    if (odb_OmsSsCheck(cb, &active) == 0 && active != 0) odb_OmsSsEnd(cb);
    uld::drop_output();
    delete_if_created(run_paths.output, uld_mkClsFile);
    delete_if_created(run_paths.library, uld_mkLibFile);
    delete_if_created(run_paths.media, uld_mkMediaFile);
}

}  // namespace

namespace uld {

int32_t allocate(std::size_t bytes, const char *label, void **block)
{
    return odb_GetArea(omt_getodbcb(), ULD_AREA, bytes, label, block);
}

}  // namespace uld

extern "C" int odb_UtyUnload(int argc, char **argv)
{
    uld::InterruptsHeld held;
    reset_run_state();
    if (Odb_Session_Init() != 0) return session_agent_failed;
    Run run;
    run.cb = omt_getodbcb();
    run.argc = argc;
    run.argv = argv;
    if (int32_t status = odb_UtyInit_r(run.cb)) {
        odb_UtyError(ULD_FAILED, status, ODB_KIND_END);
        return -1;
    }
    int32_t outcome = 0;
    if (int32_t raised = odb_UtyRecover(run.cb, unload_body, &run, &outcome)) outcome = failed(raised);
    if (outcome == usage_error) print_usage();
    else if (outcome != 0 && outcome != path_too_long) undo_run(run.cb);
    if (run.area_open) odb_CloseArea(run.cb, ULD_AREA);
    forget_class_list();   // its entries went with the area
    odb_TermError(run.cb);
    return outcome == 0 ? 0 : -1;
}
