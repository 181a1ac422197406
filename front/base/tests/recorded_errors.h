/* Errors the front end shows, recorded through its error hook so that a
 * test can read their texts. */
#ifndef FRONT_BASE_TESTS_RECORDED_ERRORS_H
#define FRONT_BASE_TESTS_RECORDED_ERRORS_H

#include <cstdint>
#include <string>
#include <vector>

#include "fe_errors.h"

/* The texts given to the hook, in order. */
inline std::vector<std::string> errors_shown;

inline int32_t record_error(const char *, const char *text)
{
    errors_shown.emplace_back(text);
    return 0;
}

/* The message codes ("E_XX1234") of the errors shown since the last look,
 * the whole text for one without a code; the list is emptied. */
inline std::vector<std::string> error_codes_shown()
{
    std::vector<std::string> codes;
    for (const std::string &text : errors_shown) {
        const std::size_t at = text.find("E_");
        codes.push_back(at == std::string::npos ? text : text.substr(at, 8));
    }
    errors_shown.clear();
    return codes;
}

/* Records the errors shown while it lives, the list emptied first; the
 * hook is removed again at its end. */
class RecordedErrors {
public:
    RecordedErrors()
    {
        errors_shown.clear();
        zrugfrs_setting(nullptr, record_error);
    }
    RecordedErrors(const RecordedErrors &) = delete;
    RecordedErrors &operator=(const RecordedErrors &) = delete;
    ~RecordedErrors() { zrugfrs_setting(nullptr, nullptr); }
};

#endif
