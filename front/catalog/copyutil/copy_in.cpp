// Reading a copy file into the catalogs: the header check, the caller's
// conflict questions (when an object is reached, or all of them in a
// pre-scan), and the lines of each object: object lines made through the
// object system, detail lines inserted through their descriptors, encoded
// objects decoded and written, graph-by-forms graphs replacing the tool's
// rows. Each object is one front-end transaction, committed when the
// object is complete and rolled back when anything about it failed. A stop
// answer unwinds to the reader through its exception frame, which closes
// the file and rolls the current object back.
#include <cstring>
#include <string>

#include <portlayer/cv.h>
#include <portlayer/er.h>
#include <portlayer/ex.h>
#include <portlayer/lo.h>
#include <portlayer/si.h>
#include <portlayer/sifile.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/copyutil/copy_queries.h"
#include "catalog/copyutil/copyutil.h"
#include "catalog/objects/objects.h"
#include "embed_host_values.h"
#include "embed_statements.h"
#include "fe_appcatalog.h"
#include "fe_catalog.h"
#include "fe_copyutil.h"
#include "fe_dictionary.h"
#include "fe_errors.h"
#include "fe_objects.h"
#include "fe_start.h"
#include "fe_tables.h"

namespace {

using fe::objects::Ending;
using fe::objects::integer_value;
using fe::objects::string_value;

// The answer bit doubles as the argument of the signal, and through result_code as what cu_rdobj
// returns for a stopped load.
constexpr int32_t kStopArgument = CU_ANSWER_STOP;
// The one class for which a nonzero answer from the caller's preadd keeps the object out; see
// cu_addobj.
constexpr int32_t kConstantClass = 2120;
constexpr int32_t kApplicationClass = 2001;
constexpr int32_t kReportClass = 1501;
// Reports take up a range of classes, so a search for one covers 1501 to 1511.
constexpr int32_t kLastReportClass = 1511;
// The code that lines of the kParvelCodes types are handled as when the PARVEL dictionary check
// fails.
constexpr int32_t kKwlFrame = 2210;
constexpr int32_t kParvelCodes[] = {2260, 2261, 2262, 2264};

// What a load keeps where its exception handler finds it.
int32_t result_code = 1;
// The file to close if the load is unwound. It is global because cuhand gets nothing of the load
// but the exception's arguments.
FILE *open_file = nullptr;
bool extension_warned = false;

void close_file()
{
    if (open_file != nullptr)
        SIclose(open_file);
    // Clearing the pointer lets the handler, the load and cu_rdobj each call this without closing
    // a file twice.
    open_file = nullptr;
}

// Rolls back with the run time's errors kept from showing.
void silent_abort()
{
    // ZRseterr returns the function it replaces, which is put back once the rollback is over.
    const ZR_ERROR_FUNCTION before = ZRseterr(no_err);
    ZRUIabortXaction();
    ZRseterr(before);
}

int32_t cuhand(EX_ARGS *args)
{
    // Called while an outer handler unwinds past this frame: the file is closed here because
    // control will not come back to cu_rdobj.
    if (args->exarg_num == EX_UNWIND) {
        close_file();
        return EX_RESIGNAL;
    }
    // The signal that ZRCUscsSetConflictState raises for a stop answer. EX_DECLARE makes EXguard
    // in cu_rdobj return nonzero, and the rollback is done there. Other exceptions are passed on.
    if (args->exarg_num == EXFEBUG && args->exarg_count == 1) {
        result_code = static_cast<int32_t>(args->exarg_array[0]);
        if (result_code == kStopArgument) {
            close_file();
            return EX_DECLARE;
        }
    }
    return EX_RESIGNAL;
}

bool open_for_reading(const char *file_name, FILE **file)
{
    LOCATION location;
    *file = nullptr;
    if (file_name == nullptr || LOfroms(LO_PATH_FILE, file_name, &location) != 0 ||
        SIopen(&location, "r", file) != 0 || *file == nullptr) {
        ZRUGerr(E_CU0002_CANNOT_OPEN, UG_ERR_ERROR, 1, file_name != nullptr ? file_name : "");
        return false;
    }
    return true;
}

const char *user_name() { return ZRUIdbdata()->ui_user; }

// The question for an existing object, when one is still to be asked.
void ask(CU_CONFLICT *state, int32_t code, char *name)
{
    // Only the low byte of the answer counts. A stop answer leaves by the exception frame;
    // otherwise the callers read state->replace afterwards, which keeps its earlier value when no
    // question is put.
    if (state->ask != 0 && state->question != nullptr)
        ZRCUscsSetConflictState(state->question(code, name) & 0xff, state);
}

// Begins the object's unit of work.
void begin_object()
{
    // Begins a transaction only when none is open, so it can be called before the delete and again
    // before the write, with both in the same transaction.
    if (FEinMST() == 0)
        ZRUIbeginXaction();
}

// The class-name text of an encoded object's class.
std::string class_text(int32_t class_id)
{
    if (const char *text = ZRCUrtoRectypeToObjname(class_id); text != nullptr)
        return text;
    // A class without a name of its own is shown by its number, so the messages still say what
    // failed.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%s = %ld)", ERget(CU_CLASS_NUMBER), static_cast<long>(class_id));
    return buffer;
}

bool is_parvel_code(int32_t code)
{
    for (const int32_t parvel : kParvelCodes)
        if (code == parvel)
            return true;
    return false;
}

const CU_EXTCATALOG *extension_of(const CURECORD *record)
{
    if (record == nullptr || record->table == nullptr)
        return nullptr;
    // The list ends at the entry whose bit is CU_NOTYPE. A null result means the record's table is
    // not an extension table.
    for (const CU_EXTCATALOG *entry = zrCUescExtSysCatalogs; entry->bit != CU_NOTYPE; ++entry)
        if (std::strcmp(entry->table, record->table) == 0)
            return entry;
    return nullptr;
}

char *token_or_empty(char *token)
{
    // A missing field becomes an empty text in writable storage, since the callers pass it on as
    // char *. The byte is shared and must not be written.
    static char empty[] = "";
    return token != nullptr ? token : empty;
}

// One load, run under the reader's exception frame.
class Load {
public:
    Load(FILE *file, CU_CONFLICT *state, CU_PREADD preadd) : file_(file), state_(state), preadd_(preadd) {}

    int32_t run(char *file_name, char *word, char *first_line);

private:
    void finish_object();
    int32_t object_line(int32_t code);
    void encoded_line();
    void graph_line(int32_t code);
    void detail_line();

    FILE *file_;
    CU_CONFLICT *state_;
    CU_PREADD preadd_;
    char line_[CU_LINE_SIZE] = "";
    // The code of the object still to be finished, or -1 when there is none. Encoded objects put
    // their class id here.
    int32_t code_ = -1;
    std::string name_;
    // The nesting level of the last object placed on ids_; an object at level n leaves n + 1 ids
    // there.
    int32_t level_ = 0;
    CURECORD *record_ = nullptr;
    // The descriptor that detail lines go by: the object's own at first, then that of the latest
    // component line. Null makes detail lines pass unused.
    CURECORD *details_ = nullptr;
    int32_t ids_[CU_IDSTACK_SIZE] = {};
    bool ok_ = false;
    int32_t add_ = 0;
    bool parvel_missing_ = false;
    // Set after an object line of unknown type, so that its components and details are passed over
    // until the next object begins.
    bool skipping_ = false;
    bool kept_ = false;   // the last level-0 object was left in place
};

// Ends the pending object's transaction. It runs when the next object or the end of the file is
// reached, since nothing else marks an object as complete.
void Load::finish_object()
{
    if (code_ == -1)
        return;
    if (!ok_) {
        silent_abort();
        fe::objects::discard_id_block();
    } else if (add_ != 0) {
        // The postadd call comes before the commit, so its failure can still roll back the object
        // and its details. It gets a copy of the name because it takes a writable text.
        if (record_ != nullptr && record_->postadd != nullptr) {
            std::string name = name_;
            if (record_->postadd(code_, level_, name.data(), ids_) != 0) {
                ok_ = false;
                silent_abort();
                fe::objects::discard_id_block();
            }
        }
        if (ok_ && FEinMST() != 0 && ZRUIendXaction() != 0) {
            ok_ = false;
            silent_abort();
            fe::objects::discard_id_block();
        }
    }
    // An object left in place without error gives no message; failures are reported even if
    // nothing was added.
    if (!ok_ || add_ != 0) {
        std::string name = name_;
        cu_msgptr(code_, name.data(), ok_ ? 1 : 0);
    }
    // The write privilege is dropped between objects; the functions that add an object switch it
    // on again.
    zruicw0_CatWriteOff();
    code_ = -1;
}

int32_t Load::run(char *file_name, char *word, char *first_line)
{
    int32_t format = 0;
    int32_t reader_level = 0;
    // The header is checked before anything is asked or written. These returns leave the file
    // open, and cu_rdobj closes it.
    switch (const int32_t check = zrcuChkHdr(word, first_line, &format, &reader_level)) {
    case 0:
        break;
    case 3:
        ZRUGerr(E_CU0015_FORMAT_TOO_OLD, UG_ERR_ERROR, 1, file_name);
        return check;
    case 4:
        ZRUGerr(E_CU000A_NEWER_READER, UG_ERR_ERROR, 1, file_name);
        return check;
    default:
        ZRUGerr(E_CU0013_WRONG_WORD, UG_ERR_ERROR, 1, file_name);
        return check;
    }
    // Must come before the scan, which relies on the mode and ask values set here.
    ZRCUicsInitConflictState(state_);
    if (const int32_t scan = cu_conflict(file_name, state_); scan != 0)
        return scan;
    initid(ids_);
    parvel_missing_ = ZRUICheckDictVer("PARVEL", 2) != 0;
    for (;;) {
        const bool end = SIgetrec(line_, sizeof line_, file_) != 0;
        // The end of the file is treated as one more record type, so the last object is finished
        // by the same path as the others.
        int32_t code = end ? CU_ENDOFFILE : cu_rectype(line_);
        if (parvel_missing_ && is_parvel_code(code))
            code = kKwlFrame;
        const int32_t kind = cu_kindof(code);
        // Lines that start an object finish the one before; component and detail lines belong to
        // the pending object and do not.
        if (code == CU_ENDOFFILE || kind == CU_KIND_OBJECT || kind == CU_KIND_MZW || kind == CU_KIND_ENCODED) {
            finish_object();
            skipping_ = false;
        }
        if (code == CU_ENDOFFILE) {
            close_file();
            zruicw0_CatWriteOff();
            return 0;
        }
        if (skipping_)
            continue;
        switch (kind) {
        case CU_KIND_COMPONENT:
            details_ = cu_recfor(code);
            break;
        case CU_KIND_ENCODED:
            encoded_line();
            break;
        case CU_KIND_MZW:
            graph_line(code);
            break;
        case CU_KIND_OBJECT:
            // An object that fails to load gives 0 here and the load goes on. Only nesting that
            // skips a level ends the whole load.
            if (const int32_t status = object_line(code); status != 0)
                return status;
            break;
        case CU_KIND_DETAIL:
            detail_line();
            break;
        default:
            break;
        }
    }
}

int32_t Load::object_line(int32_t code)
{
    CURECORD *record = code == CU_NOTYPE ? nullptr : cu_recfor(code);
    if (record == nullptr) {
        ZRUGerr(E_CU0001_UNKNOWN_RECTYPE, UG_ERR_ERROR, 2, &code, "cu_rdobj");
        details_ = nullptr;
        skipping_ = true;
        return 0;
    }
    // The first call starts on the line and drops the record type; the calls with null go on
    // through the same line. The order is level, name, short remark, long remark, and the tokens
    // point into line_.
    cu_gettok(line_);
    int32_t level = 0;
    if (CVan(token_or_empty(cu_gettok(nullptr)), &level) != 0)
        level = 0;
    char *name = token_or_empty(cu_gettok(nullptr));
    char *short_remark = token_or_empty(cu_gettok(nullptr));
    char *long_remark = token_or_empty(cu_gettok(nullptr));
    code_ = code;
    name_ = name;
    record_ = record;
    details_ = record;
    int32_t id = 0;
    if (kept_ && level > 0) {
        // Nested under an object left in place: left in place too.
        add_ = 0;
    } else {
        kept_ = false;
        // A failure does not end the load: ok_ stays false, detail lines are passed over, and
        // finish_object rolls back.
        if (cu_addobj(code, level, short_remark, long_remark, preadd_, name, &id, state_, &add_) != 0) {
            ok_ = false;
            return 0;
        }
        kept_ = level == 0 && add_ == 0;
    }
    ok_ = true;
    // Keeps the stack in step with the level. A sibling replaces the top id and a child is pushed
    // on it. Going from level 2 back to level 0 pops 2 - 0 + 1 = 3 ids before the new one is
    // pushed. For the first object the stack is empty and popid does nothing.
    if (level == level_) {
        popid(ids_);
        pushid(ids_, id);
    } else if (level == level_ + 1) {
        pushid(ids_, id);
    } else if (level > level_ + 1) {
        zruicw0_CatWriteOff();
        ZRUGerr(E_CU0008_NESTED_TOO_DEEP, UG_ERR_ERROR, 2, &code, name_.c_str());
        // The object itself stays out of the catalogs.
        ok_ = false;
        silent_abort();
        fe::objects::discard_id_block();
        // Marks the object as already dealt with, since its rollback has been done here.
        code_ = -1;
        close_file();
        return E_CU0008_NESTED_TOO_DEEP;
    } else {
        for (int32_t n = level_ - level + 1; n > 0; --n)
            popid(ids_);
        pushid(ids_, id);
    }
    level_ = level;
    return 0;
}

void Load::encoded_line()
{
    kept_ = false;
    // Leaves at most one id, that of the last level-0 object, which is replaced below if this one
    // is added.
    while (ids_[0] > 0)
        popid(ids_);
    level_ = 0;
    cu_gettok(line_);
    name_ = token_or_empty(cu_gettok(nullptr));
    int32_t class_id = 0;
    int32_t width = 0;
    CVal(token_or_empty(cu_gettok(nullptr)), &class_id);
    CVan(token_or_empty(cu_gettok(nullptr)), &width);
    record_ = &ZRCUenrENcodedRecord;
    // cu_encadd reads the object's body from the file itself, so no detail lines are expected for
    // it.
    details_ = nullptr;
    code_ = class_id;
    std::string name = name_;
    int32_t id = 0;
    ok_ = cu_encadd(class_id, width, preadd_, state_, file_, name.data(), &id, &add_) == 0;
    if (ok_ && add_ != 0) {
        if (ids_[0] >= 0)
            popid(ids_);
        pushid(ids_, id);
    }
}

void Load::graph_line(int32_t code)
{
    kept_ = false;
    while (ids_[0] > 0)
        popid(ids_);
    level_ = 0;
    code_ = code;
    cu_gettok(line_);
    name_ = token_or_empty(cu_gettok(nullptr));
    std::string owner = token_or_empty(cu_gettok(nullptr));
    std::string name = name_;
    ok_ = cu_mzwadd(code, preadd_, name.data(), owner.data(), state_, &add_) == 0;
    // Without a descriptor the graph's detail lines are passed over when it could not be added.
    record_ = ok_ ? &ZRCUmzrMZwRecord : nullptr;
    details_ = ok_ ? &ZRCUmzrMZwRecord : nullptr;
}

void Load::detail_line()
{
    if (details_ == nullptr)
        return;
    // Without the PARVEL dictionary, lines for the extension tables are dropped and the object
    // still loads. The warning flag is global, so only the first such line gives a message, even
    // across several loads.
    if (parvel_missing_) {
        if (const CU_EXTCATALOG *extension = extension_of(details_); extension != nullptr) {
            if (!extension_warned) {
                extension_warned = true;
                ZRUGerr(extension->message, UG_ERR_ERROR, 1, extension->table);
            }
            return;
        }
    }
    // Nothing is written for an object left in place, one that has failed, or when none is
    // pending.
    if (add_ == 0 || !ok_ || code_ == -1)
        return;
    // A descriptor with its own insert function takes the line; the others go through the general
    // insert.
    const int32_t status = details_->detailadd != nullptr ? details_->detailadd(details_, line_, ids_)
                                                          : ZRCUidlInsertDetailLine(details_, line_, ids_);
    // The first failure stops further inserts for this object; the rollback waits for
    // finish_object.
    if (status != 0)
        ok_ = false;
}

}  // namespace

extern "C" {

// Slot 0 holds the index of the top id, -1 when empty, and the ids start at slot 1. Pushing 40 on
// an empty stack sets slot 0 to 0 and slot 1 to 40.
void initid(int32_t *stack) { stack[0] = -1; }

void pushid(int32_t *stack, int32_t id)
{
    // The id would go to slot stack[0] + 2, which must stay inside CU_IDSTACK_SIZE; on a full
    // stack the push does nothing.
    if (stack[0] + 1 >= CU_IDSTACK_SIZE - 1)
        return;
    stack[++stack[0] + 1] = id;
}

void popid(int32_t *stack)
{
    if (stack[0] >= 0)
        --stack[0];
}

void ZRCUicsInitConflictState(CU_CONFLICT *state)
{
    // A mode that is neither of the two known ones becomes asking when the object is reached.
    if (state->mode != CU_ASK_WHEN_REACHED && state->mode != CU_ASK_BEFORE_LOAD)
        state->mode = CU_ASK_WHEN_REACHED;
    // With no question function nothing is asked, and with replace at 0 existing objects are left
    // in place.
    state->ask = state->question != nullptr ? 1 : 0;
    state->replace = 0;
}

void ZRCUscsSetConflictState(int32_t answer, CU_CONFLICT *state)
{
    // Raised before the state is changed; it needs the frame that cu_rdobj sets up.
    if ((answer & CU_ANSWER_STOP) != 0)
        EXsignal(EXFEBUG, 1, static_cast<intptr_t>(kStopArgument));
    // An "always" answer ends the asking, so its replace bit holds for the remaining conflicts.
    // Otherwise the next conflict asks again and overwrites it.
    state->ask = (answer & CU_ANSWER_ALWAYS) != 0 ? 0 : 1;
    state->replace = answer & CU_ANSWER_REPLACE;
}

int32_t cu_objexist(int32_t code, char *name, int32_t *id)
{
    // Except for reports, both bounds are the same class, which makes the range an exact match.
    const int32_t upper = code == kReportClass ? kLastReportClass : code;
    // An application matches whoever owns it; other objects are looked for under the current user.
    const char *pattern = code == kApplicationClass ? "%" : user_name();
    fe::objects::run_repeat(fe::copyutil::kObjectExists,
                            {{"select object_id from zr_objects where object_class>=", integer_value(code)},
                             {"and object_class<=", integer_value(upper)},
                             {"and object_name=", string_value(name)},
                             {"and object_owner like", string_value(pattern)}},
                            Ending::rows);
    bool found = false;
    // Reads to the end of the rows, so with several matches the last id is the one returned. `id`
    // is not touched when there is none.
    while (ZRnextget() != 0) {
        int32_t row = 0;
        if (fe::objects::get_integer(row)) {
            *id = row;
            found = true;
        }
    }
    ZRflush(nullptr, 0);
    return found ? 1 : 0;
}

int32_t cu_mzwexist(int32_t, char *name, char *owner)
{
    fe::objects::run_repeat(fe::copyutil::kGraphExists,
                            {{"select count(distinct graphid)from graphs where graphid=", string_value(name)},
                             {"and gowner=", string_value(owner)}},
                            Ending::singleton);
    int32_t count = 0;
    if (ZRnextget() != 0)
        fe::objects::get_integer(count);
    ZRsqFlush(nullptr, 0);
    return count > 0 ? 1 : 0;
}

int32_t cu_conflict(char *file_name, CU_CONFLICT *state)
{
    if (state->mode != CU_ASK_BEFORE_LOAD || state->ask == 0)
        return 0;
    // A second handle on the same file, so the scan does not move the load's reading position.
    FILE *file = nullptr;
    if (!open_for_reading(file_name, &file))
        return E_CU0002_CANNOT_OPEN;
    // The load's own file stays where it is; the handler closes this one
    // too should an answer stop the load.
    FILE *load_file = open_file;
    open_file = file;
    // When the scope is left, the scan's file is closed, unless the handler has done so, and the
    // load's file becomes the one to close again.
    struct Restore {
        FILE *load;
        ~Restore()
        {
            close_file();
            open_file = load;
        }
    } restore{load_file};
    char line[CU_LINE_SIZE];
    // Passes over the header line, which the load has already checked.
    SIgetrec(line, sizeof line, file);
    while (state->ask != 0 && SIgetrec(line, sizeof line, file) == 0) {
        const int32_t code = cu_rectype(line);
        const int32_t kind = cu_kindof(code);
        if (kind == CU_KIND_OBJECT && code != CU_NOTYPE) {
            cu_gettok(line);
            // Drops the level, so that the name comes next. Graph lines have no level: their name
            // follows the record type, and the owner follows the name.
            cu_gettok(nullptr);
            char *name = token_or_empty(cu_gettok(nullptr));
            int32_t id = 0;
            if (cu_objexist(code, name, &id) != 0)
                ask(state, code, name);
        } else if (kind == CU_KIND_MZW) {
            cu_gettok(line);
            char *name = token_or_empty(cu_gettok(nullptr));
            char *owner = token_or_empty(cu_gettok(nullptr));
            if (cu_mzwexist(code, name, owner) != 0)
                ask(state, code, name);
        }
    }
    // Turns the questions off for the load itself, which goes by the replace value the scan left.
    state->ask = 0;
    return 0;
}

int32_t cu_addobj(int32_t code, int32_t level, char *short_remark, char *long_remark, CU_PREADD preadd,
                  char *name, int32_t *id, CU_CONFLICT *state, int32_t *add)
{
    const std::string date = UGcat_now();
    *add = 1;
    zruicw1_CatWriteOn();
    // A nonzero answer from preadd keeps out a constant only; for other classes the answer is
    // ignored and the object is added.
    if (preadd != nullptr && preadd(code, name) != 0 && code == kConstantClass) {
        *add = 0;
        return 0;
    }
    if (level == 0) {
        int32_t existing = 0;
        if (cu_objexist(code, name, &existing) != 0) {
            ask(state, code, name);
            // The object stays as it is, and its id is handed back so that the load can still
            // place it on the stack.
            if (state->replace == 0) {
                *add = 0;
                *id = existing;
                return 0;
            }
            // The transaction must be open before the delete, so that a failure in writing the new
            // object also brings the old one back.
            begin_object();
            zruicw1_CatWriteOn();
            if (ZRCUdoDeleteObject(code, existing) != 0)
                return 1;
        }
    }
    begin_object();
    // An empty long remark field is no remark: the object gets no remark row.
    const char *remark = long_remark != nullptr && long_remark[0] != '\0' ? long_remark : nullptr;
    // Starts as the mark for a new object; after the write it holds the id that the detail lines
    // are stored under.
    int32_t made = OO_NEW_TEMPORARY;
    if (ZROOidWrite(code, &made, reinterpret_cast<intptr_t>(name), 0, reinterpret_cast<intptr_t>(user_name()), 1,
                    reinterpret_cast<intptr_t>(short_remark), reinterpret_cast<intptr_t>(date.c_str()),
                    reinterpret_cast<intptr_t>(date.c_str()), reinterpret_cast<intptr_t>(remark), 0) != 0)
        return 1;
    if (OO_OBJECT *record = OOp(made); record != nullptr)
        ZROOforget(record);
    *id = made;
    return 0;
}

int32_t cu_encadd(int32_t class_id, int32_t, CU_PREADD preadd, CU_CONFLICT *state, FILE *file, char *name,
                  int32_t *id, int32_t *add)
{
    const std::string class_name = class_text(class_id);
    *add = 1;
    std::string text;
    char end[CU_LINE_SIZE];
    // The body is read before it is decided whether the object is wanted, so that the file stands
    // after it in either case.
    if (!fe::copyutil::read_encoded_text(file, text, end, sizeof end)) {
        ZRUGerr(E_CU0012_NO_END, UG_ERR_ERROR, 3, name, class_name.c_str(), end);
        return E_CU0012_NO_END;
    }
    const auto encoding = static_cast<int32_t>(OOsnd(OO_ENCODING_CLASS, zrOOnew, OO_NEW_TEMPORARY, 0, 0,
                                                     reinterpret_cast<intptr_t>(text.c_str()), 0, 0, 0, 0, 0, 0,
                                                     0, 0));
    // Each step gives 0 or null when the one before it failed, so one check and one message serve
    // for the whole decoding.
    OO_OBJECT *holder = encoding != 0 ? OOp(encoding) : nullptr;
    if (holder != nullptr) {
        holder->flags &= ~OO_ROW;
        holder->flags |= OO_PERSISTENT;
    }
    const auto decoded = holder != nullptr ? static_cast<int32_t>(OOsnd(encoding, _decode, 1, 0, 0, 0, 0, 0, 0, 0,
                                                                         0, 0, 0, 0))
                                           : 0;
    OO_OBJECT *object = decoded != 0 ? OOp(decoded) : nullptr;
    if (object == nullptr) {
        ZRUGerr(E_CU0010_NOT_DECODED, UG_ERR_ERROR, 2, name, class_name.c_str());
        return E_CU0010_NOT_DECODED;
    }
    // The name from the file's line and the current user replace what the encoded text carried,
    // before the search for an existing object.
    object->name = zrooStrAlloc(object, name);
    object->owner = zrooStrAlloc(object, user_name());
    if (preadd != nullptr) {
        zruicw1_CatWriteOn();
        preadd(class_id, name);
    }
    const auto existing = static_cast<int32_t>(OOsnd(class_id, _withName, reinterpret_cast<intptr_t>(name),
                                                     reinterpret_cast<intptr_t>(user_name()), 0, 0, 0, 0, 0, 0, 0,
                                                     0, 0, 0));
    zruicw1_CatWriteOn();
    // The search may find the decoded object itself, which now bears this name and owner; that is
    // no conflict.
    if (existing != 0 && existing != decoded) {
        ask(state, class_id, name);
        if (state->replace == 0) {
            *add = 0;
            *id = existing;
            return 0;
        }
        begin_object();
        OOsnd(existing, _destroy, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    begin_object();
    const std::string now = UGcat_now();
    object->create_date = zrooStrAlloc(object, now.c_str());
    object->alter_date = zrooStrAlloc(object, now.c_str());
    // Zero is the failure here, unlike in most calls of this function.
    if (OOsnd(decoded, zr_flushAll, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) == 0) {
        ZRUGerr(E_CU0011_NOT_WRITTEN, UG_ERR_ERROR, 2, name, class_name.c_str());
        return E_CU0011_NOT_WRITTEN;
    }
    *id = decoded;
    return 0;
}

int32_t cu_mzwadd(int32_t code, CU_PREADD preadd, char *name, char *owner, CU_CONFLICT *state, int32_t *add)
{
    *add = 1;
    if (preadd != nullptr) {
        zruicw1_CatWriteOn();
        preadd(code, name);
    }
    // Nonzero means the table is not there. The graph is then passed over with a message, and not
    // counted as failed.
    if (FErelexists("gcommands", nullptr) != 0) {
        *add = 0;
        ZRUGerr(E_CU0003_NO_GRAPH_TABLES, UG_ERR_ERROR, 1, name);
        return 0;
    }
    begin_object();
    if (cu_mzwexist(code, name, owner) != 0) {
        ask(state, code, name);
        if (state->replace == 0) {
            *add = 0;
            return 0;
        }
        // Rows are deleted from both tables inside the transaction begun above; the detail lines
        // that follow bring the new ones.
        zruicw1_CatWriteOn();
        fe::objects::run_repeat(fe::copyutil::kDeleteGraph,
                                {{"delete from graphs where graphid=", string_value(name)},
                                 {"and gowner=", string_value(owner)}},
                                Ending::no_rows);
        fe::objects::run_repeat(fe::copyutil::kDeleteGraphCommands,
                                {{"delete from gcommands where graphid=", string_value(name)},
                                 {"and gowner=", string_value(owner)}},
                                Ending::no_rows);
    }
    zruicw1_CatWriteOn();
    // The last statement's error becomes the result, so a failed delete of the graph's commands
    // makes the graph fail.
    return FEinqerr();
}

void cu_msgptr(int32_t code, char *name, int32_t ok)
{
    const char *class_name = ZRCUrtoRectypeToObjname(code);
    // A code without a class name gives no message.
    if (class_name == nullptr)
        return;
    ZRUGmsg(ERget(ok != 0 ? E_CU0006_COPIED : E_CU0007_NOT_COPIED), 0, 2, class_name, name);
}

int32_t cu_rdobj(char *file_name, char *word, CU_CONFLICT *state, CU_PREADD preadd)
{
    ZROOinit(ZRAMolObjectList());
    FILE *file = nullptr;
    if (!open_for_reading(file_name, &file))
        return E_CU0002_CANNOT_OPEN;
    char first[CU_LINE_SIZE];
    if (SIgetrec(first, sizeof first, file) != 0) {
        // Closed directly, because open_file is not set until the load is about to start.
        SIclose(file);
        return 1;
    }
    // The result should the load be unwound without cuhand having stored another.
    result_code = 1;
    open_file = file;
    int32_t status = 0;
    Load load(file, state, preadd);
    // A stop answer given anywhere below, in the pre-scan or at an object, comes back here as a
    // nonzero return.
    const int32_t unwound = EXguard(cuhand, [&] { status = load.run(file_name, word, first); });
    if (unwound != 0) {
        silent_abort();
        fe::objects::discard_id_block();
        zruicw0_CatWriteOff();
        close_file();
        return result_code;
    }
    // Covers the returns that leave the file open, such as a failed header check; after a complete
    // load it does nothing.
    close_file();
    return status;
}

}  // extern "C"
