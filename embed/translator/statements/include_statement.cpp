// The include statements: INCLUDE SQLCA and INCLUDE SQLDA write the
// declarations of the communications and descriptor areas and record them
// in the include word; any other name is an include file, resolved and
// read in place of the current input, its translation included by the
// output.
#include <string>

#include <portlayer/st.h>

#include "codegen/whenever.h"
#include "flagger.h"
#include "grammar_actions.h"
#include "grammar_state.h"
#include "scan/include_files.h"
#include "scan/raw_capture.h"
#include "scan/scanner.h"
#include "symbols/identifier_buffers.h"

namespace {

bool named(const char *name, const char *word)
{
    const std::string text = name != nullptr ? name : "";
    const std::string wanted = word;
    return text.size() == wanted.size() &&
           ZRSTbcompare(text.c_str(), static_cast<int32_t>(text.size()), wanted.c_str(),
                        static_cast<int32_t>(wanted.size()), 1) == 0;
}

}  // namespace

void inc_statement_start() { gr_prefix_check((DML_SQL | DML_4GL) & DML_KINDS, "SQL", "INCLUDE"); }

void inc_statement(const char *name, int32_t angle)
{
    if (named(name, "sqlca")) {
        esq_sqlca(ESQ_INCLUDE_SQLCA);
        esq->esq_inc |= ESQ_INC_SQLCA;
        flag_warn(E_EQ050A_USES_SQLCA, "INCLUDE SQLCA");
    } else if (named(name, "sqlda")) {
        esq_sqlca(ESQ_INCLUDE_SQLDA);
        esq->esq_inc |= ESQ_INC_SQLDA;
        flag_warn(E_EQ0505_NOT_ENTRY, "INCLUDE SQLDA");
    } else {
        flag_warn(E_EQ0505_NOT_ENTRY, "INCLUDE");
        if (inc_include(name, angle) == 1)
            inc_push_file();
    }
    gr->gr_adjective = 0;
}

const char *inc_angle_name()
{
    id_free();
    raw_capture(id_add, RAW_NO_STOP, ">", '\0', '\0');
    return gr_save(id_getname());
}

const char *inc_joined_name(const char *first, const char *second)
{
    return gr_save((std::string(first) + "." + second).c_str());
}
