// What the copy reader does once an object has been read whole: an
// application component that the builder compiles gets its
// intermediate-code object (a zr_objects row of class 2010 named by its
// own id) and the dependency row that links the component to it; a form
// gets its compiled image, the structure image of its frame split over
// rows of zr_encoded_forms.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/run_time_calls.h"
#include "catalog/appcatalog/appcatalog.h"
#include "catalog/catalog_statements.h"
#include "fe_catalog.h"
#include "fe_copyutil.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_names.h"
#include "fe_start.h"
#include "fe_tables.h"
#include "portlayer/er.h"
#include "portlayer/lo.h"
#include "portlayer/me.h"
#include "portlayer/sifile.h"

namespace fe::appcatalog {
namespace {

// Fills in the catalog rows that an added component or form needs. For a component,
// ZRCUpkaPostKzpobjectAdd picks the classes concerned and ZRAMricRegisterILCode inserts the object
// through ZRAMioaILObjectAdd, then the link to it through ZRAMdpaDepAdd. For a form,
// ZRCUpfaPostFormAdd goes through ZRAMcfsCompForms, where ZRAMcfwCompFormWrite loads the image
// into the shared buffer and ZRAMcfrCompFormRows cuts it into rows. The buffer must therefore be
// filled before the rows are written and released only afterwards.
constexpr RepeatQuery kAddIlObject{"iamfadd1", 29141, 16230};
constexpr RepeatQuery kAddDependency{"iamdpad1", 29142, 7781};

// Null until ZRCUmsMetaStamp installs a routine, so it is tested before the call.
AM_META_STAMP meta_stamp = nullptr;
// It is only ever set to true, so after the first added form direct calls of ZRAMcfsCompForms stay
// quiet too.
bool copying = false;       // a form was copied in: no more progress messages
char *image = nullptr;      // the image of the form being written

// Clearing the pointer lets ZRAMcfrCompFormRows see that no image is held and return, instead of
// reading freed memory.
void release_image()
{
    MEfree(image);
    image = nullptr;
}

// The class of the component when it is in the object table, else 0.
int32_t loaded_class(int32_t id)
{
    const int32_t slot = OOhash(id, nullptr);
    return slot != 0 ? zrOOtable[slot]->class_id : 0;
}

}  // namespace
}  // namespace fe::appcatalog

using namespace fe::appcatalog;

extern "C" {

// The answer is the routine just installed, not the one it replaces. Passing null turns the
// stamping off.
AM_META_STAMP ZRCUmsMetaStamp(AM_META_STAMP routine)
{
    meta_stamp = routine;
    return routine;
}

// For these classes idstack[2] is the component's id and idstack[1] the application's. For a form,
// ZRCUpfaPostFormAdd takes the form's own id from idstack[1].
int32_t ZRCUpkaPostKzpobjectAdd(int32_t code, int32_t, char *name, int32_t *idstack)
{
    switch (code) {
    case AM_MENU_FRAME:
    case AM_APPEND_FRAME:
    case AM_UPDATE_FRAME:
    case AM_BROWSE_FRAME:
        if (meta_stamp != nullptr)
            meta_stamp(idstack[2]);
        // These four frame kinds are stamped first and then need the same object and dependency as
        // the two classes below.
        [[fallthrough]];
    case AM_PROC4GL:
    case AM_FRAME4GL:
        return ZRAMricRegisterILCode(name, idstack[2], idstack[1]);
    default:
        return 0;
    }
}

int32_t ZRCUpfaPostFormAdd(int32_t, int32_t, char *name, int32_t *idstack)
{
    // ZRAMcfsCompForms begins and ends a transaction of its own for each form, so one that is
    // already open is ended first.
    if (FEinMST() != 0)
        ZRUIendXaction();
    const AM_FORMPAIR form{name, idstack[1]};
    ZRAMcfsCompForms(&form, 1);
    // Only the first form of a copy shows the progress message.
    copying = true;
    if (fe::run_time_loaded())
        ZRxact(fe::catalog::kCommit);
    // The caller gets control back with a transaction open, whether or not one was open on entry.
    ZRUIbeginXaction();
    return 0;
}

int32_t ZRAMricRegisterILCode(const char *name, int32_t component, int32_t appl)
{
    int32_t il = 0;
    // Leaving here keeps a dependency from being written to an object that does not exist.
    if (const int32_t error = ZRAMioaILObjectAdd("", &il); error != 0)
        return error;
    fe::catalog::CatalogWriteScope write;
    const AM_DEPENDENCY dependency{component, name, loaded_class(component)};
    // The object was inserted with its id in digits as its name, and the dependency finds it by
    // that name: id 1234 gives "1234" in both rows.
    const std::string il_name = std::to_string(il);
    // The empty owner is replaced by the current user's name in ZRAMdpaDepAdd, whereas the
    // object's own row carries dba_name().
    const int32_t error = ZRAMdpaDepAdd(&dependency, appl, il_name.c_str(), "", AM_ILCODE, AM_DEP_ILCODE, "", 0);
    // On a failure the transaction stays open, so that the caller can roll
    // the component back with it.
    if (error == 0)
        ZRUIendXaction();
    return error;
}

int32_t ZRAMioaILObjectAdd(const char *short_remark, int32_t *id)
{
    const int32_t new_id = ZROOnewId();
    if (new_id < 0 || !fe::run_time_loaded())
        return E_AC000D_ILCODE_OBJECT;
    *id = new_id;
    const std::string name = std::to_string(new_id);
    // The time is taken once, so the creation and alteration dates of the new row are equal.
    const std::string date = UGcat_now();
    const int32_t il_class = AM_ILCODE;
    fe::catalog::CatalogWriteScope write;
    run_repeat(kAddIlObject,
               {{"insert into zr_objects(object_id, object_class, object_name, object_owner, object_env, is_current, "
                 "short_remark, object_language, create_date, alter_date, alter_count, last_altered_by)values(",
                 integer_value(new_id)},
                {", ", integer_value(il_class)},
                {", ", string_value(name.c_str())},
                {", ", string_value(dba_name())},
                {", 0, 0, ", string_value(short_remark)},
                {", 0, ", string_value(date.c_str())},
                {", ", string_value(date.c_str())},
                {", 0, '')"}},
               Ending::no_rows);
    return FEinqerr() == 0 && FEinqrows() > 0 ? 0 : E_AC000D_ILCODE_OBJECT;
}

int32_t ZRAMdpaDepAdd(const AM_DEPENDENCY *dependency, int32_t appl, const char *name, const char *owner,
                      int32_t class_id, int32_t deptype, const char *linkname, int32_t order)
{
    // A missing owner means the current user, except for a table dependency, whose owner is stored
    // as empty.
    if (owner == nullptr || owner[0] == '\0')
        owner = deptype == AM_DEP_TABLE ? "" : user_name();
    if (!fe::run_time_loaded())
        return E_AC0002_CATALOG_STATEMENT;
    const int32_t component = dependency->id;
    fe::catalog::CatalogWriteScope write;
    run_repeat(kAddDependency,
               {{"insert into zr_kzpdependencies(object_id, kzpdef_applid, kzpdef_name, kzpdef_owner, object_class, "
                 "kzpdef_deptype, kzp_linkname, kzp_deporder)values(",
                 integer_value(component)},
                {", ", integer_value(appl)},
                {", ", string_value(name)},
                {", ", string_value(owner)},
                {", ", integer_value(class_id)},
                {", ", integer_value(deptype)},
                {", ", string_value(linkname)},
                {", ", integer_value(order)},
                {")"}},
               Ending::no_rows);
    const int32_t error = FEinqerr();
    // The graph in memory follows the catalog only after the insert has succeeded, so it gains no
    // relation that the table lacks. The component's class and name serve only here; the row
    // identifies it by id.
    if (error == 0 && ZRAMgaGraphActive() != 0) {
        const AM_KEY source{dependency->class_id, dependency->name};
        const AM_KEY target{class_id, name};
        const AM_RELDATA data{deptype, linkname, order};
        ZRAMarAddRelation(&source, &target, &data, 0);
    }
    return error;
}

void ZRAMcfsCompForms(const AM_FORMPAIR *forms, int32_t count)
{
    char table[] = "zr_encoded_forms";
    ZRUGdbo_dlmBEobject(table, 0);
    // A nonzero answer from either call ends the work without a message, and no form gets an
    // image.
    if (ZRUGdaDiffArch() != 0 || FErelexists(table, nullptr) != 0)
        return;
    FDfrprint(1);
    FDsetparse(1);
    if (!copying)
        FEmsg("%s", 0, ERget(E_CF001E_WRITING_FORMS));
    for (int32_t i = 0; i < count; ++i) {
        // What is allocated under the tag is freed after each form, so memory does not grow with
        // the number of forms. The image is released separately.
        const FE_TAG tag = FEbegintag();
        FRAME *frame = FDtxtcreate(forms[i].name, 0, forms[i].id);
        if (frame == nullptr) {
            ZRUGerr(E_CF0020_NO_FRAME, UG_ERR_ERROR, 1, forms[i].name);
        } else if (frame == reinterpret_cast<FRAME *>(-1)) {
            ZRUGerr(E_CF0021_BAD_FRAME, UG_ERR_ERROR, 1, forms[i].name);
        } else if (const int32_t size = ZRAMcfwCompFormWrite(frame); size > 0) {
            // The transaction starts once the image is in memory, so it does not span the file
            // work.
            ZRUIbeginXaction();
            ZRAMcfrCompFormRows(forms[i].id, size);
            ZRUIendXaction();
            release_image();
        }
        FEendtag();
        FEfree(tag);
    }
}

// Stores the frame in a file named by the descriptor, reads that file back whole into the shared
// buffer and returns its size, or -1 after reporting an error.
int32_t ZRAMcfwCompFormWrite(FRAME *frame)
{
    DSDESC header{};
    header.ds_mode = DS_MODE_FILE;
    if (DSstore(&header, DS_FRAME_TEMPLATE, frame, ZRFDgfdGetFdDstab()) != 0) {
        ZRUGerr(E_CF001A_STORE_FAILED, UG_ERR_ERROR, 0);
        return -1;
    }
    LOCATION location{};
    if (LOfroms(LO_PATH_FILE, header.ds_file, &location) != 0) {
        ZRUGerr(E_CF001B_BAD_FILE_NAME, UG_ERR_ERROR, 1, header.ds_file);
        return -1;
    }
    FILE *file = nullptr;
    if (SIfopen(&location, "r", SI_VAR, 4096, &file) != 0) {
        ZRUGerr(E_CF001C_OPEN_FAILED, UG_ERR_ERROR, 1, header.ds_file);
        return -1;
    }
    const int32_t size = header.ds_size;
    int32_t status = 0;
    release_image();
    // At least one byte is requested, so that a null result means a failed allocation and not an
    // empty image.
    image = static_cast<char *>(ZRMEreqmem(0, static_cast<uint32_t>(size > 0 ? size : 1), 0, &status));
    if (image == nullptr)
        ZRUGbmaBadMemoryAllocation("cfcompwrite()");
    int32_t actual = 0;
    const int32_t read = size > 0 ? SIread(file, size, &actual, image) : 0;
    SIclose(file);
    // The file is removed before the result of the read is examined, so a failed read does not
    // leave it behind.
    LOdelete(&location);
    if (read != 0 || actual < size) {
        ZRUGerr(E_CF001D_READ_FAILED, UG_ERR_ERROR, 1, header.ds_file);
        release_image();
        return -1;
    }
    return size;
}

// With a row size of 1000, an image of 2500 bytes gives rows 0, 1 and 2 holding 1000, 1000 and 500
// bytes, each also carrying the total of 2500. The first failing insert ends the loop.
int32_t ZRAMcfrCompFormRows(int32_t id, int32_t size)
{
    const int32_t row_size = ZRFDesEncodeSize();
    if (image == nullptr || row_size <= 0 || size <= 0)
        return 0;
    fe::catalog::CatalogWriteScope write;
    // The two extra bytes hold the 16-bit length that precedes the data in a DB_VBYTE_TYPE value.
    // A piece must therefore not exceed 65535 bytes.
    std::string value(static_cast<std::size_t>(row_size) + 2, '\0');
    int32_t sequence = 0, error = 0;
    for (int32_t at = 0; at < size && error == 0; at += row_size, ++sequence) {
        int32_t piece = size - at < row_size ? size - at : row_size;
        const auto count = static_cast<uint16_t>(piece);
        std::memcpy(value.data(), &count, sizeof count);
        // A short last piece leaves bytes of the previous row behind it; the length in front marks
        // where the valid data ends.
        std::memcpy(value.data() + 2, image + at, static_cast<std::size_t>(piece));
        int32_t object = id, total = size;
        DB_DATA_VALUE values[5] = {
            {&object, 4, DB_INT_TYPE, 0},   {&sequence, 4, DB_INT_TYPE, 0}, {&piece, 4, DB_INT_TYPE, 0},
            {&total, 4, DB_INT_TYPE, 0},    {value.data(), row_size + 2, DB_VBYTE_TYPE, 0},
        };
        error = ZRUIinsert("zr_encoded_forms", "object_id, cfseq, cfdatsize, cftotdat, cfdata", values, 5);
    }
    return error;
}

}  // extern "C"
