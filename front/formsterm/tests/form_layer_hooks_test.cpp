// The terminal layer reaching the form layer's own validation and goto
// check through the hooks the forms statements hand over: a field left
// with text that is no integer is refused with its message and keeps its
// value; a valid one is converted; an invisible field cannot be picked.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_memory.h"
#include "formstest.h"

namespace {

std::vector<std::string> shown_errors;

int32_t record(const char *, const char *text)
{
    shown_errors.emplace_back(text);
    return 0;
}

TEST(FormLayerHooks, LeavingAFieldValidatesItThroughTheHook)
{
    const FE_TAG tag = FEbegintag();
    zrugfrs_setting(nullptr, record);
    shown_errors.clear();
    FTprocinit(formstest::initfd_form_layer());
    FRAME *form = formstest::new_form("hooks", 5, 40);
    FIELD *qty = formstest::add_field(form, {"qty", DB_INT_TYPE, 4, "-i6", 6}, 1, 1, "Qty:");
    FIELD *hidden = formstest::add_field(form, {"hidden", DB_INT_TYPE, 4, "-i6", 6}, 2, 1);
    hidden->fld_var.flregfld->flhdr.fldflags |= FD_FLD_INVISIBLE;
    ASSERT_TRUE(formstest::complete(form));
    SIMPLEFLD *field = qty->fld_var.flregfld;
    int32_t changed = 7;
    for (const auto &[text, valid] : {std::pair<const char *, int32_t>{"abc", 0}, {"42", 1}}) {
        formstest::show(&field->flval, text);
        field->flhdr.fldflags |= FD_WAITING;
        EXPECT_EQ(FTvalfld(form, 0, 0, 0, 0, &changed), valid) << text;
        EXPECT_EQ(changed, 0);
    }
    ASSERT_EQ(shown_errors.size(), 1u);
    EXPECT_NE(shown_errors[0].find("E_FD21CB"), std::string::npos) << shown_errors[0];
    EXPECT_NE(shown_errors[0].find("'Qty:' (qty)"), std::string::npos) << shown_errors[0];
    int32_t value = 0;
    std::memcpy(&value, field->flval.fldata->db_data, sizeof value);
    EXPECT_EQ(value, 42);
    FRS_EVCB event{};
    event.field = 1;
    EXPECT_EQ(ZRFTgtcGoToChk(form, &event), 0);
    event.field = 0;
    EXPECT_EQ(ZRFTgtcGoToChk(form, &event), 1);
    zrugfrs_setting(nullptr, nullptr);
    FEendtag();
    ZRUGtagFree(tag);
}

}  // namespace
