// The column list of CREATE TABLE, as the create-table frame builds it:
// each row of the table field "attributes" of "tucreatefr" (name,
// datatype, key sequence, nullable, default) is checked and written as one
// column definition with its null and default clauses, and the key columns
// are gathered in key-sequence order. Names reach the text only through
// ZRTUsqnSqlName; a column's name is checked against the others as the
// server will see it. Also the clause words and the logical-key check.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fe_catalog.h"
#include "fe_datatypes.h"
#include "fe_errors.h"
#include "fe_session.h"
#include "fe_tools.h"
#include "fe_utilities.h"
#include "eqdefc.h"
#include "tools/field_text.h"

extern "C" {
const char ZRTU_Empty[] = "";
const char ZRTU_Blank[] = " ";
const char ZRTU_With[] = "with";
const char ZRTU_Not[] = "not";
// The clause texts that follow a datatype begin with a blank, so they can be joined without
// separators: ZRTU_NotNull followed by ZRTU_WithDef gives exactly ZRTU_NotNullWithDef.
// Columns::add compares the joined clauses with that constant, so the spacing of the three has to
// change together.
const char ZRTU_NotNull[] = " NOT NULL";
const char ZRTU_WithNull[] = " WITH NULL";
const char ZRTU_NotDef[] = " NOT DEFAULT";
const char ZRTU_WithDef[] = " WITH DEFAULT";
const char ZRTU_Def[] = " DEFAULT";
const char ZRTU_User[] = " USER";
const char ZRTU_Null[] = " NULL";
const char ZRTU_NotNullWithDef[] = " NOT NULL WITH DEFAULT";
// ZRTUclkCheckLogKey compares lowercased words with these, so they have to stay in lower case.
const char ZRTU_SysMaint[] = "system_maintained";
const char ZRTU_TableKey[] = "table_key";
const char ZRTU_ObjectKey[] = "object_key";
const char ZRTU_WithSysMaint[] = "with system_maintained";
const char ZRTU_NotSysMaint[] = "not system_maintained";
}

namespace {

constexpr char kForm[] = "tucreatefr";
constexpr char kTable[] = "attributes";

// Messages of the column checks.
constexpr int32_t kBadDefault = 0x58000F;         // the default text
constexpr int32_t kNotNullDefaultNull = 0x58001A; // record
constexpr int32_t kColumnsTooLong = 0x580023;     // name
constexpr int32_t kTypeWithoutName = 0x580025;    // record
constexpr int32_t kDuplicateName = 0x580026;      // name, record
constexpr int32_t kBadType = 0x580028;            // datatype, name, record
constexpr int32_t kBadKey = 0x580029;             // key, name, record
constexpr int32_t kKeyTaken = 0x58002A;           // key, name, record
constexpr int32_t kKeysTooLong = 0x58002B;
constexpr int32_t kNoColumns = 0x58002E;
constexpr int32_t kNoTableName = 0x580035;
constexpr int32_t kLogicalKeyClauses = 0x580059;  // name, clause, clauses, clauses taken

// Widths read from a row.
constexpr std::size_t kNameRead = 66;
// The longest logical-key text just fits: "object_key with system_maintained" is 10 + 1 + 22 = 33
// characters.
constexpr std::size_t kTypeRead = 33;
constexpr std::size_t kKeyRead = 4;
constexpr std::size_t kNullableRead = 4;
constexpr std::size_t kDefaultRead = 6;
// The datatype facility reads this much of a type text.
constexpr std::size_t kTypeChecked = 23;

// Datatypes whose default value is written without quotes, and the long
// types that take a null default only when not nullable.
constexpr int32_t kMoney = 5;
constexpr int32_t kDecimal = 10;
constexpr int32_t kInteger = 30;
constexpr int32_t kFloat = 31;
constexpr int32_t kLongVarchar = 22;
constexpr int32_t kLongByte = 25;

// The column-name table.
constexpr int32_t kChains = 17;
// One column name in its normal form, on the chain that tuhash picks for it. Entries are allocated
// in tunmadd and freed in tustdel.
struct NameEntry {
    int32_t length;
    char name[UG_NAME_SIZE];
    NameEntry *next;
};
// Shared by the whole process rather than held in a Columns object, so parsecreate empties it
// before and after its run.
std::array<NameEntry *, kChains> chains{};

std::string lowered(std::string text)
{
    // The unsigned char parameter matters, because std::tolower is undefined for the negative
    // values a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A key sequence: an integer of at least 1, else 0.
int32_t key_sequence(const std::string &text)
{
    const std::string key = tools::without_surrounding_white(text);
    if (key.empty() || key.size() > 9 || key.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::atoi(key.c_str());
}

// A plain number: an optional sign, digits with at most one decimal
// point, an optional exponent.
bool plain_number(const std::string &text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Digits on either side of the point count, so "5." and ".5" pass while "." and "+" fail. A
    // second point ends the loop: "1.2.3" stops at index 3 of 5 and is refused by the last test.
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) != 0)
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return false;
    // An exponent needs at least one digit of its own: "1e" and "1e+" are refused, "-2.5e3" runs
    // to the end and is accepted.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        const std::size_t start = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i])) != 0)
            ++i;
        if (i == start)
            return false;
    }
    return i == n;
}

// One row of "attributes" as read.
struct Row {
    // The name and the datatype arrive trimmed at both ends, the three texts after them at the
    // right end only.
    std::string name;
    std::string datafmt;
    std::string key;
    std::string nullable;
    std::string defable;
    int32_t state = 0;
    // Leads ZRTUgcdGetColumnDefault to the stored default value; it is looked at only when the
    // default cell holds the value word.
    int32_t handle = 0;
    int32_t record = 0;
};

// The datatype of a column as the datatype facility reads it.
struct Datatype {
    bool known = false;
    int32_t id = 0;            // without its sign
    int32_t logical = TU_NOT_LOGICAL_KEY;
    std::string text;          // as it goes into the statement
    std::string clause;        // a logical key's clause
};

// Tries a type text in two ways: first the datatype facility, then, if that has not accepted it,
// the logical-key check. When both refuse, known stays false and the caller reports the row.
Datatype check_datatype(const std::string &typed, bool nullable, bool common_sql)
{
    Datatype type;
    type.text = typed;
    // Longer texts go straight to the logical-key check; "table_key with system_maintained", for
    // example, has 32 characters.
    if (typed.size() <= kTypeChecked) {
        AFE_TYPEDESC desc{};
        desc.afe_nullability = nullable ? AFE_NULLABLE : 0;
        std::strncpy(desc.afe_type_text, typed.c_str(), sizeof desc.afe_type_text - 1);
        DB_DATA_VALUE value{};
        if (afe_tychk(FEadfcb(), &desc, &value) == E_DB_OK) {
            AFE_TYPEDESC gateway{};
            // In common SQL the type must also pass the gateway mapping with a result of 0, so a
            // type the facility accepts can still fall through to the check below.
            if (!common_sql || ZRAFgtm_gtwTypeMap(&value, &gateway) == 0) {
                type.known = true;
                // The sign is dropped so that default_clause can compare the id with positive
                // constants such as kInteger.
                type.id = std::abs(static_cast<int32_t>(value.db_datatype));
                return type;
            }
        }
    }
    std::array<char, kTypeRead + 1> text{};
    // ZRTUclkCheckLogKey overwrites its argument, hence this copy. The array is zero-filled and
    // one byte longer than the copy limit, so the text stays terminated.
    std::strncpy(text.data(), typed.c_str(), kTypeRead);
    std::array<char, 64> clause{};
    type.logical = ZRTUclkCheckLogKey(text.data(), clause.data());
    if (type.logical != TU_NOT_LOGICAL_KEY) {
        type.known = true;
        // From here on the text is the bare key word. The words after it are kept apart because
        // add writes the null and default clauses between the two.
        type.text = text.data();
        type.clause = clause.data();
    }
    return type;
}

// Builds the two texts; every bad row is reported.
class Columns {
public:
    // Both sizes are those of the caller's buffers and include the terminating null.
    Columns(int32_t colsize, int32_t keysize) : colsize_(colsize), keysize_(keysize) {}
    ~Columns()
    {
        // An entry belongs to this list once tuaddkey has accepted it, so all accepted entries are
        // released here.
        while (keys_ != nullptr) {
            TU_KEYENTRY *next = keys_->next;
            std::free(keys_);
            keys_ = next;
        }
    }
    Columns(const Columns &) = delete;
    Columns &operator=(const Columns &) = delete;

    void add(const Row &row);
    std::string key_text();

    bool failed() const { return failed_; }
    int32_t first_bad() const { return first_bad_; }
    int32_t count() const { return count_; }
    const std::string &text() const { return text_; }

private:
    void bad(int32_t record)
    {
        // The first bad row is the one kept, since parsecreate returns it for the frame to scroll
        // to. Later bad rows still get their messages.
        if (!failed_)
            first_bad_ = record;
        failed_ = true;
    }
    bool fits(const std::string &more) const
    {
        // The comparison is strict to leave a byte for the terminating null: a buffer of 8192
        // bytes takes at most 8191 characters. A negative size counts as 0, and then nothing fits.
        return text_.size() + more.size() < static_cast<std::size_t>(std::max(colsize_, 0));
    }
    std::string default_clause(const Row &row, const Datatype &type, bool nullable, bool &bad_value);

    int32_t colsize_;
    int32_t keysize_;
    std::string text_;
    TU_KEYENTRY *keys_ = nullptr;
    bool failed_ = false;
    int32_t first_bad_ = 0;
    int32_t count_ = 0;
};

std::string Columns::default_clause(const Row &row, const Datatype &type, bool nullable, bool &bad_value)
{
    bad_value = false;
    int32_t status = 0;
    const int32_t yes = ZRUGyn(row.defable.c_str(), &status);
    if (yes != 0)
        return ZRTU_WithDef;
    if (status == E_UG0005_ANSWER_NO)
        return ZRTU_NotDef;
    switch (ZRTUvunValueUserNull(const_cast<char *>(row.defable.c_str()))) {
    case TU_WORD_USER:
        return std::string(ZRTU_Def) + ZRTU_User;
    case TU_WORD_NULL:
        if ((type.id == kLongVarchar || type.id == kLongByte) && nullable)
            return ZRTU_Empty;
        return std::string(ZRTU_Def) + ZRTU_Null;
    case TU_WORD_VALUE: {
        const char *value = ZRTUgcdGetColumnDefault(row.handle);
        if (value == nullptr)
            return ZRTU_Empty;
        const bool numeric = type.logical == TU_NOT_LOGICAL_KEY &&
                             (type.id == kMoney || type.id == kDecimal || type.id == kInteger || type.id == kFloat);
        if (numeric) {
            const std::string number = tools::without_surrounding_white(value);
            if (!plain_number(number)) {
                ZRUGerr(kBadDefault, UG_ERR_ERROR, 1, value);
                bad_value = true;
                return ZRTU_Empty;
            }
            return std::string(ZRTU_Def) + ZRTU_Blank + number;
        }
        std::string quoted(2 * std::strlen(value) + 1, '\0');
        ZRTUeqEscapeQuotes(const_cast<char *>(value), quoted.data());
        quoted.resize(std::strlen(quoted.c_str()));
        return std::string(ZRTU_Def) + ZRTU_Blank + "'" + quoted + "'";
    }
    default:
        return ZRTU_Empty;
    }
}

// Checks one row and, if it passes, extends the column text and the key list. A refusal marks the
// row and returns, so parsecreate can go on and report the errors of further rows in the same
// pass.
void Columns::add(const Row &row)
{
    int32_t record = row.record;
    if (ZRTUnndNotNullDefaultNull(const_cast<char *>(row.nullable.c_str()),
                                  const_cast<char *>(row.defable.c_str())) != 0) {
        ZRUGerr(kNotNullDefaultNull, UG_ERR_ERROR, 1, &record);
        bad(record);
        return;
    }
    const std::string datafmt = lowered(row.datafmt);
    // A row with neither name nor type is passed over in silence even if other cells are filled,
    // because leave_name in the frame can fill "nullable" and "defable" by itself.
    if (row.name.empty() && datafmt.empty())
        return;
    if (row.name.empty()) {
        ZRUGerr(kTypeWithoutName, UG_ERR_ERROR, 1, &record);
        bad(record);
        return;
    }
    char written[UG_WRITTEN_NAME_SIZE];
    char normal[UG_NAME_SIZE];
    if (ZRTUsqnSqlName(row.name.c_str(), 0, written, normal) < 0) {
        ZRUGerr(E_TU0027_BAD_COLUMN_NAME, UG_ERR_ERROR, 1, row.name.c_str());
        bad(record);
        return;
    }
    // This call also enters the name in the table, before the type is checked. A second row with
    // the same name is therefore reported even when the first one fails further down.
    if (tunmunique(normal) == 0) {
        ZRUGerr(kDuplicateName, UG_ERR_ERROR, 2, row.name.c_str(), &record);
        bad(record);
        return;
    }
    const bool common_sql = ZRUIdml() == UI_DML_COMMON_SQL;
    int32_t status = 0;
    // Whatever ZRUGyn does not take as a yes makes the column NOT NULL; the status is not
    // consulted here.
    const bool nullable = ZRUGyn(row.nullable.c_str(), &status) != 0;
    const Datatype type = check_datatype(datafmt, nullable, common_sql);
    if (!type.known) {
        ZRUGerr(kBadType, UG_ERR_ERROR, 3, row.datafmt.c_str(), row.name.c_str(), &record);
        bad(record);
        return;
    }
    // In common SQL a nullable column gets just a blank here, and the default cell is not used for
    // the text at all.
    std::string clauses = nullable ? (common_sql ? ZRTU_Blank : ZRTU_WithNull) : ZRTU_NotNull;
    if (!common_sql) {
        bool bad_value = false;
        clauses += default_clause(row, type, nullable, bad_value);
        if (bad_value) {
            bad(record);
            return;
        }
    }
    // This shows a message but does not mark the row as bad: the clauses are replaced by the
    // required pair and the column still goes into the statement.
    if (type.logical == TU_WITH_SYSMAINT && clauses != ZRTU_NotNullWithDef) {
        ZRUGerr(kLogicalKeyClauses, UG_ERR_ERROR, 4, row.name.c_str(), ZRTU_WithSysMaint, clauses.c_str(),
                ZRTU_NotNullWithDef);
        clauses = ZRTU_NotNullWithDef;
    }
    // As a second column, a row with the written name id, type integer and both answers no gives
    // ",id integer NOT NULL NOT DEFAULT".
    std::string definition = (count_ > 0 ? "," : "") + std::string(written) + " " + type.text + clauses;
    if (!type.clause.empty())
        definition += std::string(ZRTU_Blank) + type.clause;
    if (!fits(definition)) {
        ZRUGerr(kColumnsTooLong, UG_ERR_ERROR, 1, row.name.c_str());
        bad(record);
        return;
    }
    if (!row.key.empty()) {
        const int32_t sequence = key_sequence(row.key);
        if (sequence < 1) {
            ZRUGerr(kBadKey, UG_ERR_ERROR, 3, row.key.c_str(), row.name.c_str(), &record);
            bad(record);
            return;
        }
        // The key is entered after the definition is known to fit, so a definition refused for its
        // length leaves no key behind.
        auto *entry = static_cast<TU_KEYENTRY *>(std::calloc(1, sizeof(TU_KEYENTRY)));
        if (entry == nullptr)
            ZRUGerr(E_TU0033_NO_MEMORY, UG_ERR_FATAL, 0);
        entry->seq = sequence;
        std::memcpy(entry->name, written, sizeof entry->name);
        // When the sequence is taken the list has not kept the entry, so it is still ours to free.
        if (tuaddkey(&keys_, entry) != 0) {
            std::free(entry);
            ZRUGerr(kKeyTaken, UG_ERR_ERROR, 3, row.key.c_str(), row.name.c_str(), &record);
            bad(record);
            return;
        }
    }
    // After a failure the text stops growing, since parsecreate will return an empty one, but rows
    // go on being checked and counted.
    if (!failed_)
        text_ += definition;
    ++count_;
}

// Joins the names in list order, which tuaddkey keeps ascending. A text that is too long sets
// failed_ here, so failed() must be asked after this call; no row is recorded for it, and
// first_bad() can then still be 0.
std::string Columns::key_text()
{
    std::string text;
    for (const TU_KEYENTRY *entry = keys_; entry != nullptr; entry = entry->next) {
        if (!text.empty())
            text += ",";
        text += entry->name;
    }
    // With a size of 0 this fails even without keys, as not even the terminating null would fit.
    if (text.size() >= static_cast<std::size_t>(std::max(keysize_, 0))) {
        ZRUGerr(kKeysTooLong, UG_ERR_ERROR, 0);
        failed_ = true;
        return "";
    }
    return text;
}

void put_text(char *out, int32_t size, const std::string &text)
{
    if (out == nullptr || size < 1)
        return;
    // For the texts parsecreate passes on success nothing is cut, because Columns has already held
    // them below the buffer sizes.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

}  // namespace

extern "C" {

// Recognizes a logical-key type of one or three words and returns which form it is. On success
// datafmt is overwritten with the lowercased key word and clause receives the other two words, if
// any; otherwise datafmt is untouched and clause is empty. A clause buffer needs 23 bytes for
// "with system_maintained" and its null.
int32_t ZRTUclkCheckLogKey(char *datafmt, char *clause)
{
    if (clause != nullptr)
        clause[0] = '\0';
    if (datafmt == nullptr || datafmt[0] == '\0')
        return TU_NOT_LOGICAL_KEY;
    std::string text = datafmt;
    text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
    // Ten characters cover "object_key", the longer of the two words. This prefix test turns
    // ordinary types away early; "table_keys" passes it and is refused by the whole-word test
    // below.
    const std::string start = lowered(text.substr(0, 10));
    if (start.rfind(ZRTU_TableKey, 0) != 0 && start.rfind(ZRTU_ObjectKey, 0) != 0)
        return TU_NOT_LOGICAL_KEY;
    text = lowered(text);
    // The seventh slot lets a text of more than six words show up in the count. Texts of two,
    // four, five or six words are refused too, because no form below matches them.
    std::array<std::string, 7> words;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size() && count < words.size();) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0)
            ++i;
        if (i >= text.size())
            break;
        const std::size_t end = std::min(text.find_first_of(" \t\n", i), text.size());
        words[count++] = text.substr(i, end - i);
        i = end;
    }
    if (count == 0 || count > 6 || (words[0] != ZRTU_TableKey && words[0] != ZRTU_ObjectKey))
        return TU_NOT_LOGICAL_KEY;
    int32_t result = TU_NOT_LOGICAL_KEY;
    if (count == 1)
        result = TU_BARE_LOGKEY;
    else if (count == 3 && words[2] == ZRTU_SysMaint && words[1] == ZRTU_With)
        result = TU_WITH_SYSMAINT;
    else if (count == 3 && words[2] == ZRTU_SysMaint && words[1] == ZRTU_Not)
        result = TU_NOT_SYSMAINT;
    if (result == TU_NOT_LOGICAL_KEY)
        return result;
    // The word was taken out of datafmt itself, so it fits in the space it came from.
    std::strcpy(datafmt, words[0].c_str());
    if (result != TU_BARE_LOGKEY && clause != nullptr)
        std::strcpy(clause, (words[1] + " " + words[2]).c_str());
    return result;
}

// Puts an entry into the list in ascending order of seq and returns 0. An equal seq returns 1 and
// leaves both list and entry unchanged, so the caller keeps ownership. With 1 and 3 in the list, a
// 2 stops at the link to 3 and goes in before it.
int32_t tuaddkey(TU_KEYENTRY **list, TU_KEYENTRY *entry)
{
    TU_KEYENTRY **link = list;
    while (*link != nullptr && (*link)->seq < entry->seq)
        link = &(*link)->next;
    if (*link != nullptr && (*link)->seq == entry->seq)
        return 1;
    entry->next = *link;
    *link = entry;
    return 0;
}

int32_t tuchkname(char *name)
{
    if (name == nullptr || tools::without_surrounding_white(name).empty()) {
        ZRUGerr(kNoTableName, UG_ERR_ERROR, 0);
        return 1;
    }
    if (ZRTUsqnSqlName(name, 0, nullptr, nullptr) < 0) {
        ZRUGerr(E_TU0037_BAD_TABLE_NAME, UG_ERR_ERROR, 1, name);
        return 1;
    }
    return 0;
}

int32_t tuhash(char *name)
{
    // The byte values are added and reduced to a chain number from 0 to 16: "ab" is 97 + 98 = 195,
    // and 195 % 17 is 8. "ba" lands on the same chain, so tunmchk compares the names themselves.
    uint32_t sum = 0;
    for (const char *c = name; c != nullptr && *c != '\0'; ++c)
        sum += static_cast<unsigned char>(*c);
    return static_cast<int32_t>(sum % kChains);
}

// Returns 0 when the name is present and 1 when it is not, so 1 means the name is still free.
int32_t tunmchk(int32_t hash, char *name)
{
    const std::size_t length = std::strlen(name);
    for (const NameEntry *entry = chains[static_cast<std::size_t>(hash)]; entry != nullptr; entry = entry->next)
        if (static_cast<std::size_t>(entry->length) == length && std::memcmp(entry->name, name, length) == 0)
            return 0;
    return 1;
}

void tunmadd(int32_t hash, char *name)
{
    auto *entry = static_cast<NameEntry *>(std::calloc(1, sizeof(NameEntry)));
    if (entry == nullptr)
        ZRUGerr(E_TU0033_NO_MEMORY, UG_ERR_FATAL, 0);
    // The entry comes zeroed from calloc and one byte is held back, so the stored name stays
    // null-terminated.
    const std::size_t length = std::min(std::strlen(name), sizeof entry->name - 1);
    std::memcpy(entry->name, name, length);
    entry->length = static_cast<int32_t>(length);
    entry->next = chains[static_cast<std::size_t>(hash)];
    chains[static_cast<std::size_t>(hash)] = entry;
}

// Returns 1 for a new name, which is remembered at once, and 0 for one already there. It is not a
// mere query: asking twice about the same name gives 1 and then 0.
int32_t tunmunique(char *name)
{
    const int32_t hash = tuhash(name);
    if (tunmchk(hash, name) == 0)
        return 0;
    tunmadd(hash, name);
    return 1;
}

void tustdel(void)
{
    // The loop variable is a reference, so the array slots themselves end as null and the table
    // can be filled again.
    for (NameEntry *&chain : chains) {
        while (chain != nullptr) {
            NameEntry *next = chain->next;
            std::free(chain);
            chain = next;
        }
    }
}

int32_t parsecreate(char *cols, int32_t colsize, char *keys, int32_t keysize, int32_t *errrow)
{
    if (errrow != nullptr)
        *errrow = 0;
    tustdel();
    Columns columns(colsize, keysize);
    if (ZRtbact(kForm, kTable, 0) != 0) {
        while (ZRtunload() != 0) {
            Row row;
            row.state = tools::cell_number("_STATE");
            if (row.state < 1 || row.state > 3)
                continue;
            row.record = tools::cell_number("_RECORD");
            row.name = tools::without_surrounding_white(tools::cell_text("name", kNameRead));
            row.datafmt = tools::without_surrounding_white(tools::cell_text("datafmt", kTypeRead));
            row.key = tools::cell_text("key", kKeyRead);
            row.nullable = tools::cell_text("nullable", kNullableRead);
            row.defable = tools::cell_text("defable", kDefaultRead);
            row.handle = tools::cell_number("default_lkey");
            columns.add(row);
        }
        ZRtunend();
    }
    std::string key_text = columns.key_text();
    tustdel();
    if (!columns.failed() && columns.count() == 0) {
        ZRUGerr(kNoColumns, UG_ERR_ERROR, 0);
        put_text(cols, colsize, "");
        put_text(keys, keysize, "");
        return 1;
    }
    if (columns.failed()) {
        if (errrow != nullptr)
            *errrow = columns.first_bad();
        put_text(cols, colsize, "");
        put_text(keys, keysize, "");
        return 1;
    }
    put_text(cols, colsize, columns.text());
    put_text(keys, keysize, key_text);
    return 0;
}

}  // extern "C"
