// What the copy reader's post-add routines leave in the catalogs: the
// intermediate-code object and dependency of the components the builder
// compiles, and a form's compiled image in rows of zr_encoded_forms. This
// program builds its own frames and structure images: the forms layer's
// routines below take the place of the library's.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "catalog/appcatalog/tests/server/appcatalog_server_fixture.h"
#include "fe_copyutil.h"
#include "fe_forms.h"

namespace {

// The image size DSstore writes for each form, by name; a form named
// "none" has no frame and one named "bad" bad rows.
std::map<std::string, int32_t> image_sizes;
// Set by SetUp() for each test; DSstore() writes its image files here.
std::string image_directory;
// Handed out in turn by FDtxtcreate(): the fifth frame made reuses the first slot and overwrites
// its name.
FRAME frames[4];
int frames_made = 0;

}  // namespace

// The form's name picks the outcome: no frame, bad rows, or a frame that carries the name on to
// DSstore().
extern "C" FRAME *FDtxtcreate(const char *name, int32_t, int32_t)
{
    if (std::strcmp(name, "none") == 0)
        return nullptr;
    // The pointer value -1 is a mark that tells bad rows from a missing frame; it points to
    // nothing and must not be followed.
    if (std::strcmp(name, "bad") == 0)
        return reinterpret_cast<FRAME *>(-1);
    FRAME *frame = &frames[frames_made++ % 4];
    std::snprintf(frame->frname, sizeof frame->frname, "%s", name);
    return frame;
}

// Writes an image of the size that image_sizes gives for the frame's name and reports path and
// size in the header. A name not in the map gets an entry of 0 and so an empty file.
extern "C" int32_t DSstore(DSDESC *header, int32_t, void *data, const DSTEMPTAB *)
{
    // Static because the header keeps a pointer to the path after the return; the next call
    // overwrites it.
    static char file_name[512];
    const auto *frame = static_cast<const FRAME *>(data);
    const int32_t size = image_sizes[frame->frname];
    std::snprintf(file_name, sizeof file_name, "%s/%s.img", image_directory.c_str(), frame->frname);
    header->ds_file = file_name;
    FILE *file = std::fopen(header->ds_file, "wb");
    // The bytes repeat from a to z, so in an image of 1961 bytes the last one, at index 1960, is
    // k.
    for (int32_t i = 0; i < size; ++i)
        std::fputc('a' + i % 26, file);
    std::fclose(file);
    header->ds_size = size;
    return 0;
}

// The number of image bytes that go into one row: 1961 bytes need a second row for the last byte.
extern "C" int32_t ZRFDesEncodeSize(void) { return 1960; }

namespace {

std::vector<std::string> messages_shown;

// Formats the message as the real display would and keeps the text, cut to 511 characters. It is
// called only while a test has installed it with zrugfrs_setting().
int32_t record_message(const char *format, int32_t, int32_t wait, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, wait);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    messages_shown.emplace_back(text);
    return 0;
}

class PostAdd : public AppCatalogServer {
protected:
    void SetUp() override
    {
        AppCatalogServer::SetUp();
        image_directory = scratch().string();
        // The list is global, so messages of an earlier test would otherwise be counted again.
        messages_shown.clear();
    }

    std::vector<std::string> il_rows()
    {
        // Joins each dependency to the class 2010 object whose name it holds. The comparison of
        // object_name with object_id gives 1 when the object is named by its own id.
        return rows("select d.object_id || ':' || d.kzpdef_applid || ':' || d.kzpdef_owner || ':' || "
                    "d.object_class || ':' || d.kzpdef_deptype || ':' || d.kzp_deporder || ':' || "
                    "(d.kzpdef_name = o.object_name) || ':' || (o.object_name = o.object_id) || ':' || "
                    "o.object_owner from zr_kzpdependencies d, zr_objects o where o.object_class = 2010 and "
                    "d.kzpdef_name = o.object_name order by d.object_id");
    }
    std::vector<std::string> form_rows()
    {
        return rows("select object_id || ':' || cfseq || ':' || cfdatsize || ':' || cftotdat || ':' || "
                    "length(cfdata) from zr_encoded_forms order by object_id, cfseq");
    }
};

std::vector<int32_t> stamped;
void stamp(int32_t id) { stamped.push_back(id); }

TEST_F(PostAdd, CompiledComponentsGetAnIntermediateCodeObject)
{
    open();
    // With 1 as the second argument, the routine takes the application from stack[1] and the
    // component from stack[2], which gives 500 and 601 in the rows below.
    int32_t stack[CU_IDSTACK_SIZE] = {1, 500, 601};
    char frame[] = "entry", menu[] = "menu", proc[] = "ext";
    EXPECT_EQ(ZRCUpkaPostKzpobjectAdd(AM_FRAME4GL, 1, frame, stack), 0);
    // The 3GL procedure is passed with the same id, 601, yet only the frame's row for 601 is
    // expected: this class gets no intermediate-code object.
    EXPECT_EQ(ZRCUpkaPostKzpobjectAdd(AM_PROC3GL, 1, proc, stack), 0);
    stack[2] = 602;
    EXPECT_EQ(ZRCUpkaPostKzpobjectAdd(AM_MENU_FRAME, 1, menu, stack), 0);
    stamped.clear();
    // The setter hands back the routine now in force. The stamp is then called once, with the
    // component's id 603 and not with that of the new code object.
    EXPECT_EQ(ZRCUmsMetaStamp(stamp), stamp);
    stack[2] = 603;
    EXPECT_EQ(ZRCUpkaPostKzpobjectAdd(AM_APPEND_FRAME, 1, menu, stack), 0);
    EXPECT_EQ(stamped, std::vector<int32_t>{603});
    // The routine stays installed until it is replaced, so it is taken out before later tests add
    // components.
    ZRCUmsMetaStamp(nullptr);
    EXPECT_EQ(il_rows(), (std::vector<std::string>{"601:500:fred:2010:3502:0:1:1:dba",
                                                   "602:500:fred:2010:3502:0:1:1:dba",
                                                   "603:500:fred:2010:3502:0:1:1:dba"}));
    EXPECT_EQ(rows("select count(*) from zr_objects where object_class = 2010 and create_date = alter_date "
                   "and create_date <> ''"),
              std::vector<std::string>{"3"});
}

TEST_F(PostAdd, ARefusedDependencyLeavesTheTransactionOpen)
{
    open();
    ASSERT_TRUE(seed("alter table zr_kzpdependencies rename to zr_kzpdependencies_kept"));
    // The test begins the transaction, so ending it after the failure is left to the test. The
    // abort rolls back whatever the call had written, and no class 2010 object remains.
    ZRUIbeginXaction();
    int32_t stack[CU_IDSTACK_SIZE] = {1, 500, 601};
    char frame[] = "entry";
    EXPECT_NE(ZRCUpkaPostKzpobjectAdd(AM_FRAME4GL, 1, frame, stack), 0);
    EXPECT_EQ(ZRUIinXaction(), 1);
    ZRUIabortXaction();
    ASSERT_TRUE(seed("alter table zr_kzpdependencies_kept rename to zr_kzpdependencies"));
    EXPECT_TRUE(rows("select object_id from zr_objects where object_class = 2010").empty());
}

TEST_F(PostAdd, AnImageIsSplitIntoRowsOfTheColumnsWidth)
{
    open();
    image_sizes = {{"one", 1960}, {"two", 1961}};
    // A good form follows each failing one, so the expected rows also prove that a failure does
    // not stop the loop.
    const AM_FORMPAIR forms[] = {{"none", 800}, {"one", 801}, {"bad", 802}, {"two", 803}};
    ZRAMcfsCompForms(forms, 4);
    // An image of 1960 bytes fills one row exactly. For 1961 bytes row 0 holds 1960 and row 1
    // holds 1, and both carry the total of 1961.
    EXPECT_EQ(form_rows(), (std::vector<std::string>{"801:0:1960:1960:1960", "803:0:1960:1961:1960",
                                                     "803:1:1:1961:1"}));
    EXPECT_TRUE(shown("E_CF0020"));
    EXPECT_TRUE(shown("E_CF0021"));
    EXPECT_EQ(ZRUIinXaction(), 0);
}

TEST_F(PostAdd, NothingIsWrittenWithoutTheCompiledFormsCatalog)
{
    ASSERT_TRUE(seed("drop table zr_encoded_forms"));
    open();
    image_sizes = {{"one", 10}};
    const AM_FORMPAIR forms[] = {{"one", 801}};
    // Earlier tests leave the counter above zero. Its staying at 0 shows that the routine gives up
    // before it even creates a frame.
    frames_made = 0;
    ZRAMcfsCompForms(forms, 1);
    EXPECT_EQ(frames_made, 0);
}

TEST_F(PostAdd, EachCopiedFormIsCommittedAndOnlyTheFirstShowsProgress)
{
    open();
    zrugfrs_setting(record_message, record_error);
    image_sizes = {{"one", 5}, {"two", 6}};
    // Here the second argument is 0, so the form's id is taken from stack[1].
    int32_t stack[CU_IDSTACK_SIZE] = {0, 801};
    char one[] = "one", two[] = "two";
    ZRUIbeginXaction();
    EXPECT_EQ(ZRCUpfaPostFormAdd(AM_FORM, 0, one, stack), 0);
    // The caller's transaction is open again after the form is written, so the next form can be
    // added without a new begin.
    EXPECT_EQ(ZRUIinXaction(), 1);
    stack[1] = 802;
    EXPECT_EQ(ZRCUpfaPostFormAdd(AM_FORM, 0, two, stack), 0);
    ZRUIendXaction();
    // Takes the message recorder out and leaves the error recorder in place.
    zrugfrs_setting(nullptr, record_error);
    EXPECT_EQ(form_rows(), (std::vector<std::string>{"801:0:5:5:5", "802:0:6:6:6"}));
    std::size_t progress = 0;
    for (const std::string &m : messages_shown)
        progress += m.find("Writing the compiled forms") != std::string::npos ? 1 : 0;
    EXPECT_EQ(progress, 1u);
}

}  // namespace
