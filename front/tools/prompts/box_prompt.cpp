// The box prompt of the front-end tools: a pop-up form made for one
// question, its lines as trim above an answer field "promptarea", with a
// menu of accept, cancel, help and a second accept, and Return taking the
// answer. Also the start-up step that adds a tool's compiled forms.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/er.h>

#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_built_forms.h"
#include "fe_errors.h"
#include "fe_memory.h"
#include "fe_prompts.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "forms/built/menu_line_keys.h"
#include "tools/field_text.h"

namespace {

constexpr int32_t kSetting = 2;

// The menu's codes.
constexpr int32_t kAccept = 1;
constexpr int32_t kCancel = 2;
constexpr int32_t kHelp = 3;
constexpr int32_t kSecondAccept = 4;

constexpr char kAnswerField[] = "promptarea";

// Goes up with each prompt, so a check routine that opens a box prompt of its own gets another
// form name: "zrpr1" can run while "zrpr0" is still open.
long box_count = 0;   // names the box prompts' forms

// The Return hook's state, reset for each box prompt.
fd::MenuLineKeys key_state;

// Outside the menu a carriage return is function key 0, the accept item.
int32_t return_accepts(int32_t event, int32_t key_type, char *characters, int32_t)
{
    const char key = characters != nullptr ? characters[0] : '\0';
    return key_state.return_in_form(event, key_type, key) ? FRS_KS_FUNCTION_KEY_0 : 0;
}

// Splits the prompt at each newline. A newline at the very end adds no line, but an empty line
// inside is kept: "a\n\nb\n" gives "a", "" and "b". Null or empty text gives no lines, which puts
// the answer field on row 0.
std::vector<std::string> lines_of(const char *text)
{
    std::vector<std::string> lines;
    const std::string all = text != nullptr ? text : "";
    std::size_t start = 0;
    for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(all.substr(start, end - start));
    if (start < all.size())
        lines.push_back(all.substr(start));
    return lines;
}

// Builds the form of the record under a fresh tag: the frame, or null
// after a report (the tag freed).
FRAME *build(const UF_BOX_PROMPT &record, const std::string &name)
{
    FRAME *frame = ZRFDofOpenFrame(name.c_str());
    if (frame == nullptr) {
        ZRUGerr(E_FE0031_PROMPT_BUILDER, UG_ERR_ERROR, 1, "ZRFDofOpenFrame");
        return nullptr;
    }
    // Names the first builder call that failed. Later steps are skipped once it is set, but the
    // frame is still closed before it is given up.
    const char *failed = nullptr;
    const std::vector<std::string> lines = lines_of(record.prompt);
    int32_t widest = 0;
    for (std::size_t i = 0; i < lines.size() && failed == nullptr; ++i) {
        widest = std::max(widest, static_cast<int32_t>(lines[i].size()));
        if (ZRFDattAddTextTrim(frame, static_cast<int32_t>(i), 0, 0, lines[i].c_str()) == nullptr)
            failed = "ZRFDattAddTextTrim";
    }
    // The answer goes on the row after the last trim line: lines on rows 0 and 1 put it on row 2.
    // With a title it starts one blank after the title, so a 6-character title puts it at column
    // 7.
    const int32_t line = static_cast<int32_t>(lines.size());
    const char *title = record.title != nullptr ? record.title : "";
    const auto title_width = static_cast<int32_t>(std::strlen(title));
    // The width limit narrows the field on the screen, not the answer: length 200 with limit 40
    // shows 40 columns and still takes 200 characters. A limit of 0 or less means none.
    const int32_t width = record.width_limit > 0 ? std::min(record.length, record.width_limit) : record.length;
    if (failed == nullptr
        && ZRFDacfAddCharFld(frame, kAnswerField, line, 0, title, line, title_width > 0 ? title_width + 1 : 0,
                             width, 1, record.length, 0)
               == nullptr)
        failed = "ZRFDacfAddCharFld";
    const bool closed = ZRFDcfCloseFrame(frame) == 1;
    if (failed != nullptr || !closed) {
        if (failed != nullptr)
            ZRUGerr(E_FE0031_PROMPT_BUILDER, UG_ERR_ERROR, 1, failed);
        else
            ZRUGerr(E_FE0030_PROMPT_NO_MEMORY, UG_ERR_ERROR, 0);
        ZRUGtagFree(static_cast<FE_TAG>(frame->frtag2));
        return nullptr;
    }
    // Trim may be wider than the answer field, so the frame is widened to hold the longest line:
    // 30 characters need at least 31.
    frame->frmaxx = std::max({frame->frmaxx, 2, widest + 1});
    return frame;
}

void declare_menu(const UF_BOX_PROMPT &record)
{
    if (ZRinitmu() == 0)
        return;
    const char *cancel = ERget(0x10A10109);
    const char *help = ERget(0x10A10100);
    ZRnmuact(ERget(0x10A10066), nullptr, kSetting, kSetting, kAccept);
    ZRFRInternal(0);
    // Function key 0 is what return_accepts gives for Return, so Return runs the first accept and
    // its check, not the second accept.
    ZRnfrskact(0, nullptr, kSetting, kSetting, kAccept);
    ZRnmuact(ERget(0x10A10025), cancel, 0, 0, kCancel);
    ZRnfrskact(9, cancel, 0, 0, kCancel);
    if (record.help_subject != nullptr) {
        ZRnmuact(ERget(0x10A1002B), help, 0, 0, kHelp);
        ZRnfrskact(1, help, 0, 0, kHelp);
    }
    if (record.second_accept != nullptr)
        ZRnmuact(ERget(0x10A10068), nullptr, kSetting, kSetting, kSecondAccept);
    ZRendmu();
}

// Reads the answer and asks the routine: whether it was taken.
bool take_answer(UF_BOX_PROMPT &record, UF_ANSWER_CHECK routine)
{
    // The text goes into the caller's buffer before the routine judges it, so the buffer needs
    // room for the text and its NUL, and a refused answer stays there if the user then cancels.
    const std::string typed = tools::field_text(nullptr, kAnswerField, static_cast<std::size_t>(record.length));
    std::memcpy(record.answer, typed.c_str(), typed.size() + 1);
    if (routine == nullptr)
        return true;
    // The routine may put up screens of its own, where Return must not mean accept, so the hook is
    // off while it runs.
    ZRFRkeystroke(nullptr);
    const bool taken = routine(record.answer, record.length) != 0;
    if (!taken) {
        // The routine may have run another box prompt, which shares key_state, so the state starts
        // afresh before the hook returns. After a taken answer the hook stays off, as the caller
        // then puts the earlier one back.
        key_state = fd::MenuLineKeys{};
        ZRFRkeystroke(return_accepts);
    }
    return taken;
}

}  // namespace

extern "C" {

// Gives 1 when an answer was taken, and 0 on cancel, an unusable record or a form that cannot be
// built or shown. The answer buffer is meaningful on 1.
int32_t ZRUFbpBoxPrompt(UF_BOX_PROMPT *record)
{
    if (record == nullptr || record->answer == nullptr || record->length < 0)
        return 0;
    char name[32];
    std::snprintf(name, sizeof name, "zrpr%ld", box_count++);
    FRAME *frame = build(*record, name);
    if (frame == nullptr)
        return 0;
    // Read now because the frame itself lives under this tag and may be gone by the time the tag
    // is needed at the end.
    const auto tag = static_cast<FE_TAG>(frame->frtag2);
    if (ZRaddform(frame) == 0) {
        ZRUGerr(E_FE0030_PROMPT_NO_MEMORY, UG_ERR_ERROR, 0);
        ZRUGtagFree(tag);
        return 0;
    }
    key_state = fd::MenuLineKeys{};
    const FRS_KEYSTROKE_INTERCEPT previous = ZRFRkeystroke(return_accepts);
    int32_t result = 0;
    const int32_t style = FRS_STYLE_POPUP;
    ZRFRgpcontrol(FRS_WITH_OPEN, 0);
    ZRFRgpsetio(FRS_WITH_STYLE, nullptr, 1, ZR_HT_INTEGER, sizeof style, &style);
    ZRFRgpsetio(FRS_WITH_STARTROW, nullptr, 1, ZR_HT_INTEGER, sizeof record->row, &record->row);
    ZRFRgpsetio(FRS_WITH_STARTCOLUMN, nullptr, 1, ZR_HT_INTEGER, sizeof record->column, &record->column);
    ZRFRgpcontrol(FRS_WITH_CLOSE, 0);
    if (ZRdispfrm(name, "f") != 0 && ZRfsetio(nullptr) != 0) {
        tools::put_field_text(nullptr, kAnswerField, record->initial);
        declare_menu(*record);
        for (;;) {
            if (ZRrunform() == 0) {
                if (ZRchkfrm() != 0)
                    break;
                continue;
            }
            const int32_t code = ZRretval();
            if (code == kAccept || code == kSecondAccept) {
                if (take_answer(*record, code == kAccept ? record->check : record->second_accept)) {
                    result = 1;
                    break;
                }
                continue;
            }
            if (code == kHelp) {
                if (record->help_file != nullptr) {
                    // Return belongs to the help screen while it shows.
                    ZRFRkeystroke(nullptr);
                    FEhelp(record->help_file, record->help_subject);
                    ZRFRkeystroke(return_accepts);
                }
                continue;
            }
            // Cancel, and any code not handled above, ends the prompt with result 0.
            break;
        }
    }
    ZRendfrm();
    ZRFRkeystroke(previous);
    // Removing the form frees its tag.
    if (ZRdelfrm(name) == 0)
        ZRUGtagFree(tag);
    return result;
}

// Takes a list ended by a null pointer and stops at the first form that cannot be loaded, giving
// 1; forms added before it stay. A missing form location is reported against the first name, so an
// empty list still gives 0.
int32_t ZRUFaddForms(const char *const *names)
{
    if (names == nullptr)
        return 0;
    LOCATION *location = ZRUFlcfLocateForm();
    for (const char *const *name = names; *name != nullptr; ++name) {
        if (location == nullptr || ZRUFgtfGetForm(location, *name) != 0) {
            ZRUGerr(E_FE0051_NO_POPUP_FORM, UG_ERR_ERROR, 1, *name);
            return 1;
        }
    }
    return 0;
}

}  // extern "C"
