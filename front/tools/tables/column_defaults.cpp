// The default values of the tables utility's columns. The create and
// examine frames show a column's default as one word (yes, no, user, null
// or value); the text of a value default lives here, in a process-wide
// list of nodes addressed by small integer handles that the frames keep in
// their hidden column "default_lkey" (0: no default value). The pop-up
// "tudefval" edits or shows one value.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include <portlayer/er.h>

#include "base/run_time_calls.h"
#include "embed_host_values.h"
#include "eqdefc.h"
#include "fe_errors.h"
#include "fe_tools.h"
#include "fe_utilities.h"
#include "forms_codes.h"
#include "forms_control.h"
#include "tables_frames.h"
#include "tools/field_text.h"

// The node last added or opened for editing, or null. The deleting routines reset it when its node
// goes, so it does not point at freed memory.
TU_DEFNODE *defitem = nullptr;

namespace {

// Requests of this size or more are refused without being tried.
constexpr std::size_t kLargestRequest = 65536;
constexpr std::size_t kDefaultText = 1501;
constexpr std::size_t kColumnName = 32;
constexpr std::size_t kKeywordInput = 200;
constexpr char kForm[] = "tudefval";
constexpr char kField[] = "defval";

// Newest node first. The list owns its nodes and their texts, both taken from allocate and
// released with free.
TU_DEFNODE *head = nullptr;
// The last handle given out; the first is 1, which keeps 0 free for "no default value".
int32_t counter = 0;

// Memory of the list: a large request or a failed one ends the process.
void *allocate(std::size_t size)
{
    void *block = size < kLargestRequest ? std::malloc(size) : nullptr;
    // The fatal message does not return, so callers use the block without testing it.
    if (block == nullptr)
        ZRUGerr(E_TU0033_NO_MEMORY, UG_ERR_FATAL, 0);
    return block;
}

// `text` must not be null; the copy belongs to the caller.
char *copy_text(const char *text)
{
    const std::size_t length = std::strlen(text);
    auto *copy = static_cast<char *>(allocate(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

TU_DEFNODE *find(int32_t handle)
{
    for (TU_DEFNODE *node = head; node != nullptr; node = node->next)
        if (node->handle == handle)
            return node;
    return nullptr;
}

void replace_text(TU_DEFNODE *node, const char *text)
{
    // `text` must not be the node's own text, which is freed before the copy is made. The pointer
    // is null meanwhile, so a fatal allocation error leaves no freed address in the list.
    std::free(node->text);
    node->text = nullptr;
    node->text = copy_text(text);
}

// "tudefval" is added from the form index when it is not added yet; a
// failure is reported.
bool add_form()
{
    bool added = ZRfindfrm(kForm) != nullptr;
    if (tables::add_compiled_form(kForm, added))
        return true;
    ZRUGerr(E_TU0041_NO_FORM, UG_ERR_ERROR, 1, kForm);
    return false;
}

std::string read_value() { return tools::field_text(kForm, kField, kDefaultText); }

void put_value(const char *text) { tools::put_field_text(kForm, kField, text); }

// Ties a key to the code of a menu item, so that ZRretval gives the same answer for both.
void declare_key(int32_t key, int32_t code)
{
    ZRFRInternal(0);
    ZRnfrskact(key, nullptr, 0, 2, code);
}

// The spellings of the keywords, position by position; the second of each
// is the word written back.
constexpr int32_t kKeywordTexts[3][5] = {
    {0x10580073, TU_WORD_VALUE, 0x10580075, 0x10580076, 0x10580077},
    {0x10580078, TU_WORD_USER, 0x1058007A, 0x1058007B, 0x10580078},
    {0x1058007C, TU_WORD_NULL, 0x1058007E, 0x1058007C, 0x1058007C},
};
// In the order of the rows of kKeywordTexts; the two must be changed together.
constexpr int32_t kKeywordResults[3] = {TU_WORD_VALUE, TU_WORD_USER, TU_WORD_NULL};

}  // namespace

extern "C" {

int32_t ZRTUgukGenUniqKey(void) { return ++counter; }

// Only for an empty list: with nodes left, handles would repeat and find would return the newer of
// two.
void ZRTUrukResetUniqKey(void) { counter = 0; }

// Copies the text, so the caller's buffer can be reused; null is stored as an empty text. The new
// node also becomes defitem.
int32_t ZRTUadAddDefault(char *text)
{
    auto *node = static_cast<TU_DEFNODE *>(allocate(sizeof(TU_DEFNODE)));
    node->handle = ZRTUgukGenUniqKey();
    node->text = copy_text(text != nullptr ? text : "");
    node->next = head;
    head = node;
    defitem = node;
    return node->handle;
}

// The text still belongs to the list: do not free it, and do not keep it past an edit or deletion
// of its node. An unknown handle, 0 included, gives null.
char *ZRTUgcdGetColumnDefault(int32_t handle)
{
    TU_DEFNODE *node = find(handle);
    return node != nullptr ? node->text : nullptr;
}

void ZRTUdndDefaultNodeDelete(int32_t handle)
{
    // Walks over the links rather than the nodes, so removing the first node needs no case of its
    // own. An unknown handle changes nothing.
    for (TU_DEFNODE **link = &head; *link != nullptr; link = &(*link)->next) {
        TU_DEFNODE *node = *link;
        if (node->handle != handle)
            continue;
        *link = node->next;
        if (defitem == node)
            defitem = nullptr;
        std::free(node->text);
        std::free(node);
        return;
    }
}

// Every handle still held by a frame is void after this, and since numbering restarts, the same
// numbers will soon name other texts.
void ZRTUcdlClearDefaultList(void)
{
    while (head != nullptr) {
        TU_DEFNODE *node = head;
        head = node->next;
        std::free(node->text);
        std::free(node);
    }
    defitem = nullptr;
    ZRTUrukResetUniqKey();
}

// Adds the defaults of one table's columns to the list without clearing it first. Handles rise in
// the order in which the rows arrive.
void ZRTUdlcDefaultListCreate(char *table, char *owner)
{
    if (!fe::run_time_loaded())
        return;
    ZRsqInit(nullptr);
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, "select column_default_val, column_name from zrcolumns where(table_name=");
    // Table and owner are sent as data values, not pasted into the statement, so quotes in them
    // need no doubling.
    ZRputdomio(nullptr, 1, ZR_HT_CSTRING, 0, table != nullptr ? table : "");
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")and(table_owner=");
    ZRputdomio(nullptr, 1, ZR_HT_CSTRING, 0, owner != nullptr ? owner : "");
    ZRwritio(0, nullptr, 1, ZR_HT_CSTRING, 0, ")");
    ZRretinit(nullptr, 0);
    if (ZRerrtest() != 0) {
        ZRflush(nullptr, 0);
        return;
    }
    while (ZRnextget() != 0) {
        std::array<char, kDefaultText + 1> text{};
        std::array<char, kColumnName + 1> column{};
        short indicator = 0;
        // The two values are fetched in the order of the select list.
        ZRgetdomio(&indicator, 1, ZR_HT_CSTRING, kDefaultText, text.data());
        ZRgetdomio(nullptr, 1, ZR_HT_CSTRING, kColumnName, column.data());
        if (ZRerrtest() != 0)
            continue;
        // A null default arrives with indicator -1 and is stored as an empty text, so it still
        // takes a handle. The cast is harmless because the text is only copied.
        ZRTUadAddDefault(indicator == -1 ? const_cast<char *>("") : text.data());
    }
    ZRflush(nullptr, 0);
}

// Returns 1 when the user accepts and 0 when the pop-up is left or cannot be shown. On acceptance
// *handle may change: a new value gets a new handle, an emptied one is deleted and gives 0, and an
// edited one keeps its number.
int32_t ZRTUedEditDefault(int32_t *handle)
{
    if (!add_form())
        return 0;
    int32_t result = 0;
    if (ZRdispfrm(kForm, "f") != 0) {
        if (ZRinitmu() != 0) {
            ZRnmuact(ERget(0x10A10066), ERget(0x10580059), 2, 2, 1);
            declare_key(4, 1);
            ZRnmuact(ERget(0x10A10025), ERget(0x10A10103), 0, 2, 2);
            declare_key(9, 2);
            ZRnmuact(ERget(0x10A1002B), ERget(0x10A10100), 0, 2, 3);
            declare_key(1, 3);
            ZRendmu();
        }
        // No handle or an unknown one leaves defitem null; the field is then not filled, and
        // accepting a value adds a node.
        TU_DEFNODE *node = handle != nullptr ? find(*handle) : nullptr;
        defitem = node;
        if (node != nullptr)
            put_value(node->text);
        for (bool running = true; running;) {
            // Zero means the form ended without a menu choice. It is then left only if its check
            // passes, and the result stays 0; otherwise it runs again.
            if (ZRrunform() == 0) {
                if (ZRchkfrm() != 0)
                    running = false;
                continue;
            }
            switch (ZRretval()) {
            case 1: {
                const std::string value = read_value();
                if (!value.empty()) {
                    if (defitem != nullptr) {
                        replace_text(defitem, value.c_str());
                    } else {
                        const int32_t made = ZRTUadAddDefault(const_cast<char *>(value.c_str()));
                        if (handle != nullptr)
                            *handle = made;
                    }
                } else if (handle != nullptr && *handle != 0) {
                    ZRTUdndDefaultNodeDelete(*handle);
                    *handle = 0;
                }
                result = 1;
                running = false;
                break;
            }
            case 2:
                running = false;
                break;
            case 3:
                // The loop goes on, so the user returns to the form after the help.
                FEhelp("tudflprm.hlp", ERget(0x10580072));
                break;
            default:
                running = false;
                break;
            }
        }
        ZRendfrm();
    }
    return result;
}

// Shows a value without letting it be changed; an unknown handle shows an empty field.
void ZRTUpdPutDefault(int32_t handle)
{
    if (!add_form())
        return;
    const char *text = ZRTUgcdGetColumnDefault(handle);
    if (ZRdispfrm(kForm, "f") == 0)
        return;
    if (ZRinitmu() != 0) {
        ZRnmuact(ERget(0x10A1001E), ERget(0x1058000F), 2, 1, 1);
        declare_key(3, 1);
        ZRendmu();
    }
    ZRfsetio(kForm);
    const char read_mode[] = "r";
    // The form is put in read mode before it runs, so the text cannot be typed over.
    if (ZRiqset(FRS_OBJ_FORM, 0, nullptr, nullptr, nullptr) != 0)
        ZRstfsio(FRS_ATTR_MODE, kForm, 0, nullptr, 1, ZR_HT_CSTRING, 0, read_mode);
    put_value(text);
    // Runs the form again only while it ends without a menu choice and its check fails.
    while (ZRrunform() == 0 && ZRchkfrm() == 0) {
    }
    ZRendfrm();
}

int32_t ZRTUvunValueUserNull(char *text)
{
    if (text == nullptr)
        return 0;
    std::string word = tools::without_surrounding_white(std::string(text, strnlen(text, kKeywordInput)));
    if (word.empty())
        return 0;
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int position = 0; position < 5; ++position)
        for (int keyword = 0; keyword < 3; ++keyword)
            if (word == ERget(kKeywordTexts[keyword][position]))
                return kKeywordResults[keyword];
    return 0;
}

// Returns 1 for the contradiction of a column that takes no nulls but has null as its default, and
// 0 otherwise.
int32_t ZRTUnndNotNullDefaultNull(char *nullable, char *defval)
{
    if (ZRTUvunValueUserNull(defval) != TU_WORD_NULL)
        return 0;
    int32_t status = 0;
    return ZRUGyn(nullable, &status) == 0 ? 1 : 0;
}

// Doubles each single quote: "it's" becomes "it''s". `to` must not overlap `from` and needs room
// for twice its length plus one; a null `from` gives an empty text.
char *ZRTUeqEscapeQuotes(char *from, char *to)
{
    char *out = to;
    for (const char *in = from != nullptr ? from : ""; *in != '\0'; ++in) {
        if (*in == '\'')
            *out++ = '\'';
        *out++ = *in;
    }
    *out = '\0';
    return to;
}

}  // extern "C"
