// The call log of the placeholders of the forms system: a routine that is
// not built yet answers as a form that is not on the screen, validates
// nothing and computes no aggregate would have it, and tells a test program that links
// the log's recorder what it was called with ("FTfldupd(form, 0, 1, 0, 0,
// 0)"; a frame by its name). In any other program the recorder is absent
// and nothing is noted. Private to libformsrt.
#ifndef FRONT_FORMS_PLACEHOLDER_LOG_H
#define FRONT_FORMS_PLACEHOLDER_LOG_H

#include <cstdint>
#include <string>

#include "fe_forms.h"

// Defined only by the recorder that test programs link.
#pragma weak ZRFDplaceholderCalledForTest
extern "C" void ZRFDplaceholderCalledForTest(const char *call);

namespace {

inline std::string placeholder_argument(const FRAME *frame)
{
    return frame == nullptr ? "null" : frame->frname;
}

inline std::string placeholder_argument(const char *text) { return text == nullptr ? "null" : text; }

inline std::string placeholder_argument(const std::string &text) { return text; }

inline std::string placeholder_argument(int32_t number) { return std::to_string(number); }

// Notes a call of `routine` with its arguments.
template <class... Arguments>
void note_placeholder_call(const char *routine, const Arguments &...arguments)
{
    if (ZRFDplaceholderCalledForTest == nullptr)
        return;
    std::string call = std::string(routine) + "(";
    [[maybe_unused]] const char *separator = "";
    ((call += separator, call += placeholder_argument(arguments), separator = ", "), ...);
    call += ")";
    ZRFDplaceholderCalledForTest(call.c_str());
}

}  // namespace

#endif
