/* The identifier services and the datatype front end through their C
 * interface, linked with libformsrt alone, under the case rules of the
 * product's own server: classifies and requotes a list of names, splits
 * compound names, asks the keyword table at two SQL levels, runs the
 * function uppercase on 'ab' and writes an integer as display text. */
#include <stdio.h>
#include <string.h>

#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_names.h"
#include "fe_session.h"

static const char *const kNames[] = {
    "tab", "MyTab", "my name", "\"My Name\"", "select", "\"a\"\"b\"", "$tamris", "a!b",
    "a_name_that_is_longer_than_thirty_two",
};

static const char *const kCompound[] = {"own.tab", "\"a b\".x", ".tab", "own.", "\"a\"\"", "name"};

static const char *const kWords[] = {"select", "current_user", "SELECT   ", "tab"};

static void classify(const char *name)
{
    char text[80];
    char normal[UG_NAME_SIZE] = "";
    char written[UG_WRITTEN_NAME_SIZE];
    int32_t bare;
    int32_t sql;
    strcpy(text, name);
    bare = ZRUGdlm_ChkdlmBEobject(text, normal, 1);
    strcpy(text, name);
    sql = ZRUGdlm_ChkdlmBEobject(text, NULL, 0);
    ZRUGxri_id(name, written);
    printf("%-40s bare %2d sql %2d normal [%s] written [%s]\n", name, (int)bare, (int)sql,
           bare >= 0 ? normal : "", written);
}

static void split(const char *text)
{
    UG_COMPOUND_ID id;
    const int32_t ok = ZRUGgci_getcid(text, &id, 1);
    printf("%-12s ok %d status %d owner [%s] name [%s] dot %d consumed %d\n", text, (int)ok,
           (int)id.ug_status, id.ug_owner, id.ug_name, (int)id.ug_dot, (int)id.ug_consumed);
}

int main(void)
{
    ADF_CB *cb = FEadfcb();
    UI_DBDATA *session = ZRUIdbdata();
    size_t i;
    int32_t number = 42;
    unsigned char shown_bytes[22] = {0};
    DB_DATA_VALUE value = {&number, 4, DB_INT_TYPE, 0};
    DB_DATA_VALUE shown = {shown_bytes, sizeof shown_bytes, DB_LTXT_TYPE, 0};
    uint16_t count;
    unsigned char ab_bytes[4] = {2, 0, 'a', 'b'};
    unsigned char upper_bytes[12] = {0};
    DB_DATA_VALUE ab = {ab_bytes, sizeof ab_bytes, DB_VCH_TYPE, 0};
    DB_DATA_VALUE *operand_list[1] = {&ab};
    AFE_OPERS operands = {1, operand_list};
    DB_DATA_VALUE upper = {upper_bytes, sizeof upper_bytes, DB_VCH_TYPE, 0};

    if (cb == NULL) {
        printf("no session block\n");
        return 1;
    }
    /* Without a database session the services read the shared session
     * record, which the program fills as the product's own server would. */
    session->ui_name_case = UI_LOWER_CASE;
    session->ui_delimited_case = UI_LOWER_CASE;
    session->ui_sql_language = UI_DML_SQL;
    session->ui_capabilities |= UI_CAP_KNOWN;
    strcpy(session->ui_common_level, "00605");
    printf("names:\n");
    for (i = 0; i < sizeof kNames / sizeof kNames[0]; ++i)
        classify(kNames[i]);
    printf("compound names:\n");
    for (i = 0; i < sizeof kCompound / sizeof kCompound[0]; ++i)
        split(kCompound[i]);
    printf("keywords:\n");
    for (i = 0; i < sizeof kWords / sizeof kWords[0]; ++i) {
        int32_t at_00605;
        strcpy(session->ui_common_level, "00605");
        at_00605 = ZRUGIsSQLKeyWord(kWords[i]);
        strcpy(session->ui_common_level, "00600");
        printf("[%s] 00605 %d 00600 %d\n", kWords[i], (int)at_00605, (int)ZRUGIsSQLKeyWord(kWords[i]));
    }
    printf("function:\n");
    if (afe_clfunc(cb, "uppercase", &operands, &upper) != E_DB_OK) {
        printf("afe_clfunc failed: 0x%x\n", (unsigned)cb->adf_errcb.ad_errcode);
        return 1;
    }
    memcpy(&count, upper_bytes, sizeof count);
    printf("uppercase('ab'): [%.*s]\n", (int)count, (const char *)upper_bytes + 2);
    printf("display value:\n");
    if (afe_dpvalue(cb, &value, &shown) != E_DB_OK) {
        printf("afe_dpvalue failed: 0x%x\n", (unsigned)cb->adf_errcb.ad_errcode);
        return 1;
    }
    memcpy(&count, shown_bytes, sizeof count);
    printf("42 as display text: [%.*s]\n", (int)count, (const char *)shown_bytes + 2);
    return 0;
}
