// The object-name picker of the front-end tools: the names of the catalog
// objects of one class that belong to the user or to the database
// administrator, each once, in a pop-up list; the name picked is returned.
// The list form "uflistform" comes from the form file at the first use and
// is kept for the process with its compiled heights, which describe ten
// rows.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/repeat_queries.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_built_forms.h"
#include "fe_catalog.h"
#include "fe_catalog_cleanup.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_tools.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "tools/field_text.h"

namespace {

constexpr int32_t kName = 32;
constexpr int32_t kHeld = 10;
constexpr int32_t kDefault = -1;
constexpr char kForm[] = "uflistform";
constexpr char kList[] = "list";

constexpr const char *kListPieces[] = {
    "select object_name, object_owner from zr_objects where object_class=",
    "and(object_owner=",
    "or object_owner=",
    ")order by object_name, object_owner",
};
constexpr fe::catalog::RepeatQuery kListObjects{"listobj1", 29004, 15123, kListPieces};

// The list form and its compiled heights.
FRAME *list_form = nullptr;
TABLEFLD *list_table = nullptr;
int32_t form_height = 0;
int32_t table_height = 0;

char picked[kName + 1];

// Adds "uflistform" from the form file on the first use: a field "title"
// above a table field "list" of one column "name". A form that cannot be
// added ends the process.
bool load_list_form()
{
    if (list_form != nullptr)
        return true;
    const int32_t parse = FDsetparse(0);
    LOCATION *location = ZRUFlcfLocateForm();
    const bool added = location != nullptr && ZRUFgtfGetForm(location, kForm) == 0;
    FDsetparse(parse);
    FRAME *frame = added ? ZRfindfrm(kForm) : nullptr;
    int32_t nonsequenced = 0;
    FIELD *entry = frame != nullptr ? FDfndfld(frame, kList, &nonsequenced) : nullptr;
    if (entry == nullptr || entry->fltag != FD_TABLE) {
        ZRUGerr(E_FE0026_NO_LIST_FORM, UG_ERR_FATAL, 1, kForm);
        return false;
    }
    list_form = frame;
    list_table = entry->fld_var.fltblfld;
    form_height = list_form->frmaxy;
    table_height = list_table->tfhdr.flmaxy;
    return true;
}

void load_name(const char *name)
{
    if (ZRtbact(kForm, kList, 1) == 0)
        return;
    tools::put_cell_text("name", name);
    ZRTBceColEnd();
}

// Sizes the list for n rows (n at most ten) and loads the held names.
void size_and_load(const std::array<std::array<char, kName + 1>, kHeld> &held, int32_t n)
{
    list_form->frmaxy = form_height - (kHeld - n);
    list_table->tfhdr.flmaxy = table_height - (kHeld - n);
    list_table->tfrows = n;
    list_table->tflastrow = n - 1;
    ZRtbinit(kForm, kList, "r");
    ZRtfill();
    for (int32_t i = 0; i < n; ++i)
        load_name(held[i].data());
}

// Takes the names in order, holding the first ten and loading the rest
// straight into the table field once an eleventh arrives.
struct Names {
    std::array<std::array<char, kName + 1>, kHeld> held{};
    int32_t count = 0;

    void add(const std::string &name)
    {
        if (count < kHeld) {
            std::strncpy(held[count].data(), name.c_str(), kName);
            held[count][kName] = '\0';
        } else {
            if (count == kHeld)
                size_and_load(held, kHeld);
            load_name(name.c_str());
        }
        ++count;
    }
};

}  // namespace

extern "C" char *ZRUFopObjPik(const char *helpTitle, const char *helpFile, const char *objectClass,
                              const char *emptyText, const char *message, const char *title)
{
    ZRmessage(message);
    if (!load_list_form())
        return nullptr;
    tools::put_field_text(kForm, "title", title);
    UI_DBDATA *data = ZRUIdbdata();
    const std::string user = data != nullptr ? data->ui_user : "";
    const std::string dba = data != nullptr ? data->ui_dba : "";
    Names names;
    ZRUIcnb_CatNolockBegin("zr_objects");
    if (fe::run_time_loaded()
        && fe::catalog::open_repeat_query(kListObjects, {objectClass != nullptr ? objectClass : "", user.c_str(),
                                                          dba.c_str()})
               == 0) {
        // Consecutive rows of one name (the user's and the administrator's)
        // give it once.
        std::string pending;
        bool has_pending = false;
        while (ZRnextget() != 0) {
            char name[kName + 1] = "";
            char owner[kName + 1] = "";
            if (ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, kName, name) == 0
                || ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, kName, owner) == 0)
                continue;
            fe::catalog::trim_trailing(name);
            if (has_pending && pending == name) {
                names.add(pending);
                has_pending = false;
            } else {
                if (has_pending)
                    names.add(pending);
                pending = name;
                has_pending = true;
            }
        }
        if (has_pending)
            names.add(pending);
        ZRflush(nullptr, 0);
    }
    ZRUIcne_CatNolockEnd("zr_objects");
    if (names.count > 0 && names.count <= kHeld)
        size_and_load(names.held, names.count);
    if (names.count == 0) {
        ZRUGerr(E_FE0025_NO_OBJECTS, UG_ERR_ERROR, 1, emptyText != nullptr ? emptyText : "");
        return nullptr;
    }
    const int32_t row = ZRFRrlpRunListPick(kForm, kList, kDefault, kDefault, helpTitle, helpFile, nullptr, nullptr);
    picked[0] = '\0';
    if (row >= 0 && ZRtbsetio(FRS_TBROW_SCROLL, kForm, kList, FRS_ROW_SCROLL) != 0 && ZRtbsmode("to") != 0 && ZRtscroll(0, row + 1) != 0
        && ZRtbsetio(FRS_TBROW_GET, kForm, kList, FRS_ROW_CURRENT) != 0) {
        std::snprintf(picked, sizeof picked, "%s", tools::cell_text("name", kName).c_str());
        ZRTBceColEnd();
    }
    ZRtbinit(kForm, kList, "r");
    ZRtfill();
    return picked;
}
