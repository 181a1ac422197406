// Names in the SQL text of the tables utility: every table, owner and
// column name that the utility writes into a statement (CREATE TABLE, its
// key lists, MODIFY, DROP) goes through here, so that only a valid name,
// normalised and quoted as the server expects, ever reaches the text.
#include <cstring>
#include <string>

#include "fe_names.h"
#include "fe_tools.h"

extern "C" int32_t ZRTUsqnSqlName(const char *name, int32_t bare, char *written, char *normal)
{
    if (written != nullptr)
        written[0] = '\0';
    if (normal != nullptr)
        normal[0] = '\0';
    if (name == nullptr || std::strlen(name) > UG_MAX_WRITTEN_NAME)
        return -1;
    std::string text(name);
    text.resize(UG_WRITTEN_NAME_SIZE + 1, '\0');
    char folded[UG_NAME_SIZE] = "";
    const int32_t kind = ZRUGdlm_ChkdlmBEobject(text.data(), folded, bare != 0 ? 1 : 0);
    if (kind < 0)
        return -1;
    if (written != nullptr) {
        if (kind == 1) {
            ZRUGrqd_Requote_dlm(folded, written);
        } else {
            std::strncpy(written, folded, UG_WRITTEN_NAME_SIZE - 1);
            written[UG_WRITTEN_NAME_SIZE - 1] = '\0';
        }
    }
    if (normal != nullptr)
        std::memcpy(normal, folded, UG_NAME_SIZE);
    return kind;
}
