// Starting and ending the forms system: the forms control block and its
// blocks, the hook table the terminal layer calls the form layer through,
// the terminal layer itself, and the registration with the embedded run
// time (the forms flag, the suspend hook around child programs, the error
// display and the prompt handler).
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "eqdefcc.h"
#include "fe_errors.h"
#include "fe_formsterm.h"
#include "fe_start.h"
#include "forms_tables.h"
#include "portlayer/nm.h"
#include "portlayer/si.h"
#include "runtime/runtime_state.h"

namespace {

// The record used when the program does not load the embedded run time.
ZR_LBQ_GDATA own_record{};

constexpr int32_t kPromptHandlerKind = 14;

// The message hook of the front-end utilities: the forms message line.
// The utilities hand over a finished text with its percent signs doubled.
int32_t message_line(const char *format, int32_t, int32_t wait, ...)
{
    std::string text;
    for (const char *at = format; *at != '\0'; ++at) {
        text += *at;
        if (at[0] == '%' && at[1] == '%')
            ++at;
    }
    FTmessage("%s", 0, wait, text.c_str());
    return 0;
}

const char *setting(const char *name)
{
    char *value = nullptr;
    NMgtAt(name, &value);
    return value;
}

template <typename T>
T *zeroed(int32_t &failed)
{
    int32_t status = 0;
    auto *block = static_cast<T *>(FEreqmem(0, sizeof(T), 1, &status));
    if (block == nullptr || status != 0)
        failed = 1;
    return block;
}

}  // namespace

namespace frs {

ZR_LBQ_GDATA &shared_record()
{
    if (fe::run_time_loaded())
        if (ZR_LBQ_GDATA *record = ZRLQgdata(); record != nullptr)
            return *record;
    return own_record;
}

}  // namespace frs

extern "C" {

int ZRforms(int language)
{
    ZR_LBQ_GDATA &record = frs::shared_record();
    if (record.gd_forms_active != 0)
        return 1;
    if (ZRUGinit() != 0)
        std::exit(1);
    ZRFRgpinit();
    const bool run_time = fe::run_time_loaded();
    if (run_time) {
        ZRlang(language);
        ZRmain();
    }
    ZRtestfrs(1);
    if (ZRsctlblk() != 0)
        return 0;
    ZRFDldrLastDsRow = reinterpret_cast<FT_PROC>(ZRTBldrLastDsRow);
    ZRFDdsrDSRecords = reinterpret_cast<FT_PROC>(ZRTBdsrDSRecords);
    if (initfd(ZRfrscb, ZRFDrfcb) == 0) {
        record.gd_forms_active = 0;
        FTclose(nullptr);
        ZRFDerror(E_FR_NO_TERMINAL, 0);
        return 0;
    }
    zrugfrs_setting(message_line, ZRboxerr);
    record.gd_forms_active = 1;
    record.gd_message = ZRerrdisp;
    record.gd_forms_end = ZR_fend;
    if (run_time)
        ZRLQshSetHandler(kPromptHandlerKind, ZRhandler_routine(ZRFRlphLibqPromptHandler));
    return 1;
}

int32_t ZRsctlblk(void)
{
    int32_t failed = 0;
    FRS_CB *control = zeroed<FRS_CB>(failed);
    if (failed == 0) {
        ZRfrscb = control;
        control->activation_options = zeroed<FRS_AVCB>(failed);
        control->event = zeroed<FRS_EVCB>(failed);
        control->global_options = zeroed<FRS_GLCB>(failed);
    }
    if (failed != 0) {
        ZRFDerror(E_FR_NO_MEMORY, 0);
        return 1;
    }
    FRS_GLCB *global = control->global_options;
    global->options = FRS_GL_EDITOR;
    if (const char *set = setting("ZR_FORMS_SET"); set != nullptr && strcasecmp(set, "exit_field_with_arrow_keys") == 0)
        global->options |= FRS_GL_ARROWS_LEAVE;
    int32_t *switches = control->activation_options->av_switch;
    if (const char *activate = setting("ZR_FRS_ACTIVATE"); activate != nullptr && std::strcmp(activate, "60") == 0)
        for (int32_t word = 0; word < FRS_AV_COUNT; ++word)
            switches[word] = 1;
    switches[FRS_AV_VALIDATE_NEXT] = switches[FRS_AV_ACTIVATE_NEXT] = switches[FRS_AV_ACTIVATE_BEFORE] = 1;

    FRS_RFCB *callbacks = zeroed<FRS_RFCB>(failed);
    if (failed != 0) {
        ZRFDerror(E_FR_NO_MEMORY, 0);
        return 1;
    }
    *callbacks = FRS_RFCB{ZRTBeaEntAct, ZRTBgrGetRow, ZRTBgfGetFlags, ZRTBgidGetIDBV, ZRTBasAggSetup,
                          ZRTBanvAggNxVal};
    ZRFDrfcb = callbacks;
    return 0;
}

int32_t initfd(FRS_CB *frscb, FRS_RFCB *rfcb)
{
    const FT_PROC form_layer[] = {
        reinterpret_cast<FT_PROC>(FDgethdr),
        reinterpret_cast<FT_PROC>(FDgettype),
        reinterpret_cast<FT_PROC>(FDgetval),
        reinterpret_cast<FT_PROC>(ZRFDerror),
        reinterpret_cast<FT_PROC>(FDrngchk),
        reinterpret_cast<FT_PROC>(FDvalidate),
        reinterpret_cast<FT_PROC>(FDdmpmsg),
        reinterpret_cast<FT_PROC>(FDdmpcur),
        reinterpret_cast<FT_PROC>(FDfieldval),
        reinterpret_cast<FT_PROC>(ZRFDesiExecSqlImm),
        reinterpret_cast<FT_PROC>(ZRFViaInvalidateAgg),
        reinterpret_cast<FT_PROC>(ZRFDpadProcessAggDeps),
        reinterpret_cast<FT_PROC>(ZRFDiaaInvalidAllAggs),
        reinterpret_cast<FT_PROC>(ZRFDgcGotoChk),
        ZRFDldrLastDsRow,
        ZRFDdsrDSRecords,
    };
    static_assert(sizeof form_layer / sizeof form_layer[0] == FT_PROC_COUNT);
    std::memcpy(fdutprocs, form_layer, sizeof form_layer);
    ZRFDrfcb = rfcb;
    ZRFDglcb = frscb->global_options;
    ZRFDevcb = frscb->event;
    if (FTinit(fdutprocs, frscb, dmpbuf) == 1)
        return 0;
    FTterminfo(&frterminfo);
    return 1;
}

void ZR_fend(int32_t suspend)
{
    if (suspend != 0) {
        zrugfrs_setting(nullptr, nullptr);
        FTrestore(1);
    } else {
        zrugfrs_setting(message_line, ZRboxerr);
        FTrestore(0);
        ZRclrscr();
    }
}

int ZRendforms(void)
{
    ZR_LBQ_GDATA &record = frs::shared_record();
    if (record.gd_forms_active != 0) {
        ZRtestfrs(0);
        record.gd_forms_active = 0;
        zrugfrs_setting(nullptr, nullptr);
        FTclose(nullptr);
        SIprintf("\n");
        if (fe::run_time_loaded())
            ZRLQshSetHandler(kPromptHandlerKind, nullptr);
    }
    SIflush(stdout);
    SIflush(stderr);
    return 1;
}

FRS_KEYSTROKE_INTERCEPT ZRFRkeystroke(FRS_KEYSTROKE_INTERCEPT intercept)
{
    FRS_GLCB *global = frs::global_options();
    if (global == nullptr)
        return nullptr;
    FRS_KEYSTROKE_INTERCEPT previous = global->intercept;
    global->intercept = intercept;
    return previous;
}

// The run time sends the reply up to its first NUL, so the blanks that
// pad the character variable end where the typed text ends, as when the
// run time asks on the terminal itself.
int32_t ZRFRlphLibqPromptHandler(char *prompt, int32_t no_echo, char *reply, int32_t length)
{
    const int32_t result = ZRprmptio(no_echo != 0 ? 1 : 0, prompt, nullptr, 1, ZR_HT_CHAR, length, reply);
    if (reply != nullptr && length > 0) {
        int32_t typed = length;
        while (typed > 0 && reply[typed - 1] == ' ')
            --typed;
        if (typed < length)
            reply[typed] = '\0';
    }
    return result;
}

}  // extern "C"
