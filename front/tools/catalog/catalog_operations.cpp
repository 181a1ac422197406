// What a tool does to the object of a catalog list's current row: destroy
// it after the user confirms, rename it to a name the user gives, or send
// it a message of the tool's. The row is checked through slot 2 first;
// the list follows the change through slots 1 and 11.
#include <cctype>
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "eqdefc.h"
#include "fe_catalog.h"
#include "fe_errors.h"
#include "fe_prompts.h"
#include "fe_start.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "tools/catalog/catalog_list.h"

using namespace catlist;

namespace {

constexpr char kDestroyHelp[] = "oodstobj.hlp";
constexpr int32_t kAnswerSize = 200;

// The current row (in the caller's buffer, or one of its own) and the
// owner its object is looked up for.
struct CurrentObject {
    explicit CurrentObject(OO_CATROW *given) : row(given != nullptr ? *given : local) {}
    OO_CATROW local{};
    OO_CATROW &row;
    std::string owner;
};

// Checks the current row (slot 2) and finds its object for the row's
// owner (the session user when the row shows none): false when the row
// names no object, or after E_OO0026.
bool find_object(OO_CATALOG *cat, CurrentObject &current)
{
    OO_CATROW &row = current.row;
    if (cat->methods->check(cat, &row) != 0)
        return false;
    current.owner = row.owner[0] != '\0' ? row.owner : user_name();
    if (ZROOidCheck(&row.class_id, &row.id, row.name, current.owner.data()) == 0)
        return true;
    ZRUGerr(E_OO0026_NO_SUCH_OBJECT, 0, 2, class_name(*cat), row.name);
    return false;
}

// Takes the current row out of a list in read mode; empties one in update
// mode.
void drop_current_row(OO_CATALOG &cat)
{
    if (cat.update != 0) {
        cat.methods->empty(&cat);
        return;
    }
    if (ZRtbsetio(FRS_TBROW_DELETE, cat.form, cat.table, FRS_ROW_CURRENT) != 0)
        ZRtdelrow(0);
}

}  // namespace

extern "C" {

int32_t ZROOctDestroy(OO_CATALOG *cat, OO_CATROW *row)
{
    CurrentObject object(row);
    if (!find_object(cat, object))
        return 1;
    OO_CATROW &current = object.row;
    const char *kind = class_name(*cat);
    if (ZRUFccConfirmChoice(UF_CONFIRM_DESTROY, current.name, kind, ERget(OO_DESTROY_TITLE), kDestroyHelp,
                            nullptr, nullptr, nullptr, nullptr, 0)
        != 1)
        return 1;
    ZRUGmsg(ERget(E_OO0002_DESTROYING), 0, 2, kind, current.name);
    if (ZROOidDestroy(&current.class_id, &current.id, current.name, object.owner.data()) != 0) {
        ZRUGmsg(ERget(E_OO0003_NOT_DESTROYED), 1, 2, kind, current.name);
        return 1;
    }
    drop_current_row(*cat);
    return 0;
}

int32_t ZROOctRename(OO_CATALOG *cat, OO_CATROW *row, char *old_name)
{
    CurrentObject object(row);
    if (!find_object(cat, object))
        return 1;
    OO_CATROW &current = object.row;
    const char *kind = class_name(*cat);
    char answer[kAnswerSize + 1] = "";
    ZRUFprompt(ERget(E_OO0004_RENAME_PROMPT), 1, 0, answer, kAnswerSize, 0);
    if (answer[0] == '\0')
        return 1;
    for (char *c = answer; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    if (std::strcmp(answer, current.name) == 0)
        return 1;
    if (FEchkname(answer) != 0) {
        ZRUGerr(E_OO0005_BAD_NEW_NAME, 0, 2, answer, kind);
        return 1;
    }
    ZRUGmsg(ERget(E_OO0009_RENAMING), 0, 3, kind, current.name, answer);
    if (ZROOidRename(&current.class_id, &current.id, current.name, object.owner.data(), answer) != 0)
        return 1;
    copy_field(current.alter_date, UGcat_now());
    if (old_name != nullptr)
        copy_cut(old_name, OO_NAME_SIZE + 1, current.name);
    copy_field(current.name, answer);
    drop_current_row(*cat);
    if (cat->update != 0)
        return 0;
    const int32_t row_number = FEtbsins(cat->form, cat->table, current.name, "name", 1);
    cat->methods->insert_row(cat, OOp(current.id), row_number);
    return 0;
}

int32_t ZROOctFetch(OO_CATALOG *cat, const char *selector, OO_CATROW *row, intptr_t a1, intptr_t a2, intptr_t a3,
                    intptr_t a4, intptr_t a5, intptr_t a6, intptr_t a7)
{
    OO_CATROW local{};
    OO_CATROW &current = row != nullptr ? *row : local;
    if (cat->methods->check(cat, &current) != 0)
        return 1;
    return ZROOidFetch(&current.class_id, &current.id, current.name, selector, a1, a2, a3, a4, a5, a6, a7);
}

}  // extern "C"
