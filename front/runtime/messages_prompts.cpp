// The message, prompt, sleep and print-screen statements: messages on the
// message line or in a pop-up box (standard output while the forms system
// is off), prompts asked with or without echo and their replies stored
// through host values, the pop-up geometry check, and the small message
// entry points of older programs. A reply typed without echo is read with
// keystroke recording held off, and every copy of it is wiped.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string.h>
#include <vector>

#include "fe_formats.h"
#include "fe_forms.h"
#include "fe_formsterm.h"
#include "fe_names.h"
#include "fe_session.h"
#include "forms_codes.h"
#include "portlayer/er.h"
#include "portlayer/pcproc.h"
#include "runtime/field_values.h"
#include "runtime/runtime_state.h"

namespace {

constexpr std::size_t kTextSize = 2000;      // a format or prompt, cut to fit
constexpr int32_t kReplyChars = 200;         // the longest reply kept
constexpr int32_t kReplySize = kReplyChars + 2;
constexpr int32_t kMessageRows = 4;          // the smallest pop-up
constexpr int32_t kMessageColumns = 16;
constexpr int32_t kTextPopupMessage = 0x10B50001;
constexpr int32_t kTextPopupPrompt = 0x10B50002;
constexpr int32_t kTextContinue = 0x10370001;
constexpr std::size_t kSuffixedSize = 253;   // swinerr's copy: 252 characters

// The number the caller of ZRFRceCatchError stored for it.
int32_t catch_word = 0;

// `text` without trailing blanks into `out` (kTextSize bytes), cut to fit.
void trimmed_copy(const char *text, char *out)
{
    std::size_t length = strnlen(text, kTextSize - 1);
    while (length > 0 && text[length - 1] == ' ')
        --length;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// The pop-up options of the WITH clause, read and then reset.
struct PopupOptions {
    bool popup = false;
    int32_t geometry[4] = {};
};

PopupOptions popup_options()
{
    PopupOptions options;
    options.popup = frs::with_integer(FRS_WITH_STYLE) == FRS_STYLE_POPUP;
    const int32_t ids[] = {FRS_WITH_STARTROW, FRS_WITH_STARTCOLUMN, FRS_WITH_ROWS, FRS_WITH_COLUMNS};
    for (int at = 0; at < 4; ++at)
        options.geometry[at] = static_cast<int32_t>(frs::with_integer(ids[at]));
    frs::with_reset();
    return options;
}

// A displayed form that wants a repaint is repainted before a box or a
// prompt goes over it.
void repaint_if_needed()
{
    if (frs::is_real(ZRstkfrm) && (ZRstkfrm->rf_flags & RT_NO_PASS_YET) == 0 &&
        (ZRstkfrm->rf_frame->frmflags & FD_FRM_REDISPLAY) != 0)
        ZRredisp();
}

// Word 0 of the event record cleared while a box or prompt is up; word 10
// gets the event that closed it, and word 0 its old value back.
class EventKept {
public:
    EventKept() : event_(frs::event()), saved_(event_ != nullptr ? event_->event : 0)
    {
        if (event_ != nullptr)
            event_->event = 0;
    }
    ~EventKept()
    {
        if (event_ != nullptr) {
            event_->last_event = closed_ ? event_->event : 0;
            event_->event = saved_;
        }
    }
    EventKept(const EventKept &) = delete;
    EventKept &operator=(const EventKept &) = delete;

    void closed() { closed_ = true; }
    FT_EVENT_HOLDER holder() const { return FT_EVENT_HOLDER{0, event_}; }

private:
    FRS_EVCB *event_;
    int32_t saved_;
    bool closed_ = false;
};

int show_message(const char *format, va_list arguments)
{
    char trimmed[kTextSize];
    trimmed_copy(format, trimmed);
    if (!frs::forms_on()) {
        std::vprintf(trimmed, arguments);
        std::fputs("\n", stdout);
        std::fflush(stdout);
        return 1;
    }
    const PopupOptions options = popup_options();
    char text[kTextSize];
    std::vsnprintf(text, sizeof text, trimmed, arguments);
    if (!options.popup) {
        FTmessage("%s", 0, 0, text);
        return 1;
    }
    repaint_if_needed();
    EventKept kept;
    if (ZRFRbserror(options.geometry, kMessageRows, kMessageColumns, ERget(kTextPopupMessage)) == 0) {
        FT_EVENT_HOLDER holder = kept.holder();
        ZRFTpmsg(text, options.geometry, &holder);
        kept.closed();
    }
    return 1;
}

// The reply (a longtext: count, then characters) as a nullable c(200)
// through a display format of width 200, so that the installation's null
// string gives a null; false when it does not convert.
bool reply_through_format(DB_DATA_VALUE &reply, DB_DATA_VALUE &value)
{
    ADF_CB *cb = FEadfcb();
    char format_text[64] = "";
    if (fmt_deffmt(cb, &value, kReplyChars, 0, format_text) != E_DB_OK)
        return false;
    int32_t size = 0;
    if (fmt_areasize(cb, format_text, &size) != E_DB_OK || size <= 0)
        return false;
    std::vector<char> area(static_cast<std::size_t>(size));
    FMT *format = nullptr;
    int32_t consumed = 0;
    if (fmt_setfmt(cb, format_text, area.data(), &format, &consumed) != E_DB_OK)
        return false;
    return fmt_cvt(cb, format, &reply, &value, 0, 0) == E_DB_OK;
}

}  // namespace

extern "C" {

int ZRSmessage(const char *format, ...)
{
    if (format == nullptr)
        return 0;
    va_list arguments;
    va_start(arguments, format);
    const int result = show_message(format, arguments);
    va_end(arguments);
    return result;
}

int ZRmessage(const char *text)
{
    if (text == nullptr)
        return 0;
    return ZRSmessage("%s", text);
}

int32_t ZRFRbserror(const int32_t *geometry, int32_t rows, int32_t columns, const char *word)
{
    if (geometry[0] < 0 || geometry[1] < 0) {
        frs::report(E_FR_POPUP_PLACE, word);
        return 1;
    }
    if ((geometry[2] != 0 && geometry[2] < rows) || (geometry[3] != 0 && geometry[3] < columns)) {
        ZRFDerror(E_FR_POPUP_SIZE, 3, word, &rows, &columns);
        return 1;
    }
    return 0;
}

int32_t ZRprmthdlr(const char *prompt, ZR_HOST_VALUE *host, int32_t echo)
{
    if (prompt == nullptr)
        return 1;
    if (!frs::forms_on()) {
        frs::report(E_FR_NOT_STARTED);
        return 1;
    }
    const PopupOptions options = popup_options();
    char text[kTextSize + 1];
    trimmed_copy(prompt, text);
    std::strcat(text, " ");
    char reply[kReplySize] = {};
    {
        EventKept kept;
        repaint_if_needed();
        FT_EVENT_HOLDER holder = kept.holder();
        if (!options.popup) {
            FT_COUNTED counted{reply, kReplySize};
            if (echo != 0)
                FTprompt(text, &counted, &holder);
            else
                FTneprompt(text, &counted, &holder);
            FTmessage(" ", 0, 0);
        } else {
            if (ZRFRbserror(options.geometry, kMessageRows, kMessageColumns, ERget(kTextPopupPrompt)) != 0)
                return 1;
            char answer[kReplySize + 1024] = {};
            ZRFTpprompt(text, echo, options.geometry, &holder, answer);
            const auto length = static_cast<uint16_t>(strnlen(answer, kReplyChars));
            std::memcpy(reply, &length, sizeof length);
            std::memcpy(reply + 2, answer, length);
            explicit_bzero(answer, sizeof answer);
        }
        kept.closed();
    }
    DB_DATA_VALUE source{reply, kReplySize, DB_LTXT_TYPE, 0};
    char nullable[kReplyChars + 1] = {};
    DB_DATA_VALUE converted{nullable, sizeof nullable, -DB_CHR_TYPE, 0};
    bool stored = true;
    if (host->hv_indicator != nullptr) {
        stored = reply_through_format(source, converted);
        source = converted;
    }
    stored = stored && frs::value_into_host(source, *host);
    explicit_bzero(reply, sizeof reply);
    explicit_bzero(nullable, sizeof nullable);
    if (!stored) {
        frs::report(E_FR_REPLY_TOO_BIG);
        return 1;
    }
    return 0;
}

int ZRprmptio(int no_echo, const char *prompt, short *indicator, int, int host_type, int length, void *address)
{
    ZR_HOST_VALUE host{};
    if (!frs::host_value(indicator, host_type, length, address, host)) {
        frs::report(E_FR_REPLY_TOO_BIG);
        return 1;
    }
    return ZRprmthdlr(prompt, &host, no_echo != 0 ? 0 : 1);
}

int ZRneprompt(const char *prompt, char *buffer)
{
    return ZRprmptio(1, prompt, nullptr, 1, ZR_HT_CSTRING, 0, buffer);
}

int ZRdoprompt(const char *prompt, char *buffer)
{
    return ZRprmptio(0, prompt, nullptr, 1, ZR_HT_CSTRING, 0, buffer);
}

int ZRsleep(int seconds)
{
    if (seconds > 0)
        PCsleep(static_cast<uint32_t>(seconds) * 1000u);
    return 1;
}

int ZRprnscr(const char *file)
{
    FTprnscr(file);
    return 1;
}

int32_t ZRFRceCatchError(int32_t *number) { return *number == catch_word ? 0 : *number; }

int scrmsg(const char *text, ...)
{
    char line[kTextSize];
    va_list arguments;
    va_start(arguments, text);
    std::vsnprintf(line, sizeof line, text != nullptr ? text : "", arguments);
    va_end(arguments);
    FTmessage("%s", 0, 0, line);
    return 1;
}

int winerr(const char *text, ...)
{
    FTwinerr(text, 0);
    return 1;
}

int wwinerr(const char *text, ...)
{
    FTwinerr(text, 1);
    return 1;
}

int swinerr(const char *text, int add_suffix, ...)
{
    char copy[kSuffixedSize];
    std::snprintf(copy, sizeof copy, "%s%s", text != nullptr ? text : "", add_suffix != 0 ? ERget(kTextContinue) : "");
    FTswinerr(copy, 0);
    return 1;
}

}  // extern "C"

namespace frs {

void set_catch_word(int32_t number) { catch_word = number & 0xFFFF; }

}  // namespace frs
