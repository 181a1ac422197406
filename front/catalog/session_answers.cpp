// What the tool session tells the base utilities: the case rules of names,
// the common SQL level and the query language, answered as the product's
// own server does until the tool session is built; and the printer of the
// last datatype error.
#include <cstdio>
#include <cstring>

#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_errors.h"

namespace {

struct SessionAnswers {
    int32_t name_case = UI_LOWER_CASE;
    int32_t delimited_case = UI_LOWER_CASE;
    char level[UI_SQL_LEVEL_SIZE] = "00605";
    int32_t dml = UI_DML_SQL;
};

SessionAnswers answers;

constexpr int32_t kErrorTextSize = 1001;

}  // namespace

extern "C" int32_t ZRUIcase(void) { return answers.name_case; }
extern "C" int32_t ZRUIdlmcase(void) { return answers.delimited_case; }
extern "C" const char *ZRUIcsl_CommonSQLLevel(void) { return answers.level; }
extern "C" int32_t ZRUIdml(void) { return answers.dml; }

extern "C" void ZRUIsetSessionForTest(int32_t name_case, int32_t delimited_case,
                                      const char *level, int32_t dml)
{
    answers.name_case = name_case;
    answers.delimited_case = delimited_case;
    answers.dml = dml;
    if (level != nullptr) {
        std::strncpy(answers.level, level, UI_SQL_LEVEL_SIZE - 1);
        answers.level[UI_SQL_LEVEL_SIZE - 1] = '\0';
    }
}

extern "C" int32_t FEafeerr(ADF_CB *cb)
{
    char text[kErrorTextSize];
    int32_t size = kErrorTextSize;
    text[0] = '\0';
    const DB_STATUS status = afe_errtostr(cb, text, &size);
    ZRUGeppErrorPrettyPrint(stdout, text, 0);
    return status;
}
