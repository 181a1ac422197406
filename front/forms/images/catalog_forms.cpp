// Loading a form from the database's catalogs: its object in zr_objects
// (the user's, else the DBA's), then its encoded rows in zr_encoded_forms
// (one structure image cut into pieces of the cfdata column's width) or,
// when those cannot be used, its rows in the text catalogs zr_forms,
// zr_trim and zr_fields. Every query goes through the embedded run time's
// weak references; rows come from outside, so their sequence numbers,
// sizes and counts are checked before anything is stored by them.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "eqdefc.h"
#include "embed_host_values.h"
#include "embed_statements.h"
#include "fe_catalog.h"
#include "fe_catalog_cleanup.h"
#include "fe_errors.h"
#include "fe_forms.h"
#include "fe_formsterm.h"
#include "fe_images.h"
#include "fe_names.h"
#include "fe_start.h"
#include "fe_tables.h"
#include "forms/field_parts.h"
#include "forms/images/frame_images.h"

namespace {

constexpr int kByAddress = 1;
constexpr int32_t kFormClass = 1601;
// This is the upper bound for one row's bytes whatever width the column reports. The buffer in
// FDbincreate is two bytes longer, for the varchar's leading count, and take_row refuses a size
// above this.
constexpr int32_t kMostRowBytes = 1960;   // the cfdata buffer: a count and up to 1960 bytes

// Zero means not learned yet, so a lookup that gives 0 is tried again at the next call of
// ZRFDesEncodeSize.
int32_t row_width = 0;   // the cfdata column's width, learned once

// One host value of a catalog query: a text or an i4.
struct Value {
    // A null text makes the value an i4 taken from `number`, so {nullptr, object} sends the object
    // id and {name, 0} sends the name.
    const char *text = nullptr;
    int32_t number = 0;
    bool present = true;   // false: no value after this piece
};
// Holds the place of a piece that is followed by no value. The zr_fields query splits its select
// list over two pieces, and this entry keeps the object id behind the second piece instead of in
// the middle of the list.
constexpr Value kNoValue{nullptr, 0, false};

// One column of a row: a text of at most `length` characters (buffer of
// length + 1), an i4, an i2, or a varchar buffer.
struct Column {
    // The address is a variable of the caller that each fetched row overwrites. The `row` function
    // reads its data from there, so it must copy whatever has to outlive the row.
    int type;
    int32_t length;
    void *address;
};

Column text_column(char *buffer, int32_t length) { return {ZR_HT_CSTRING, length, buffer}; }
Column integer_column(int32_t &value) { return {ZR_HT_INTEGER, 4, &value}; }
Column short_column(int16_t &value) { return {ZR_HT_INTEGER, 2, &value}; }

// Runs a catalog query of `pieces` with value i after piece i, bracketed by
// the no-lock calls naming `catalog`; `row` sees each row whose columns all
// came and returns false to stop the loop (which is then interrupted).
// False when the query stopped early.
template <class Row>
bool query(const char *catalog, std::initializer_list<const char *> pieces, std::initializer_list<Value> values,
           std::initializer_list<Column> columns, Row row)
{
    // The result tells whether `row` stopped the loop, not whether the query worked: when the
    // statement fails at its start, the loop is skipped and the result is still true. Callers that
    // must tell an error from an empty result ask ZRtest_err afterwards. Both ways out of the loop
    // reach the closing no-lock call.
    ZRUIcnb_CatNolockBegin(catalog);
    ZRsqInit(nullptr);
    auto value = values.begin();
    for (const char *piece : pieces) {
        ZRwritio(0, nullptr, kByAddress, ZR_HT_CSTRING, 0, piece);
        // Pieces may outnumber values; a piece past the last value is sent alone.
        if (value != values.end()) {
            if (value->present && value->text != nullptr)
                ZRputdomio(nullptr, kByAddress, ZR_HT_CSTRING, 0, value->text);
            else if (value->present)
                ZRputdomio(nullptr, kByAddress, ZR_HT_INTEGER, 4, &value->number);
            ++value;
        }
    }
    ZRretinit(nullptr, 0);
    bool whole = true;
    if (ZRerrtest() == 0) {
        while (ZRnextget() != 0) {
            bool moved = true;
            // The fetch stands before `&& moved` so that the remaining columns are still fetched
            // after one has failed. Turned round, the short circuit would skip them.
            for (const Column &column : columns)
                moved = ZRgetdomio(nullptr, kByAddress, column.type, column.length, column.address) != 0 && moved;
            // A row with a failed column is passed over and the loop goes on, so `row` never sees
            // half-filled variables. The callers' counts of rows do not include it.
            if (!moved || ZRerrtest() != 0)
                continue;
            if (!row()) {
                whole = false;
                ZRbreak();
                break;
            }
        }
        // The flush belongs to a loop that ran to its end; a stopped one was already ended by
        // ZRbreak.
        if (whole)
            ZRflush(nullptr, 0);
    }
    ZRUIcne_CatNolockEnd(catalog);
    return whole;
}

void trim(char *text) { fe::catalog::trim_trailing(text); }

// ------------------------------------------------------------------
// Encoded rows.

// The image gathered from rows arriving in any order.
struct EncodedImage {
    // The first row fixes `total` and with it the size of the buffer, and later rows must state
    // the same total. `first_rows` counts the rows with sequence 0: more than one means that
    // several forms share the object id.
    char *buffer = nullptr;
    int32_t total = 0;
    int32_t first_rows = 0;
    int32_t rows = 0;
    bool damaged = false;
};

// Puts a row's bytes at sequence * width, so the order of arrival does not matter. With a width of
// 1000 and a total of 2500, row 2 with 500 bytes fills 2000 to 2499 and is accepted; with 501
// bytes it would end at 2501 and is refused. A false result stops the query, and `damaged` tells
// FDbincreate why.
bool take_row(EncodedImage &image, int32_t sequence, int32_t size, int32_t total, const char *data, int32_t width)
{
    const auto count = static_cast<int32_t>(static_cast<uint16_t>(size));
    if (image.rows == 0) {
        // The total becomes an allocation size, so zero or a negative number must be refused
        // before the cast to unsigned.
        if (total <= 0) {
            image.damaged = true;
            return false;
        }
        image.total = total;
        image.buffer = static_cast<char *>(FEreqmem(0, static_cast<uint32_t>(total), 1, nullptr));
        if (image.buffer == nullptr)
            ZRUGbmaBadMemoryAllocation("FDbincreate");
    }
    ++image.rows;
    // Counted before the checks below. A second form with the same total is therefore reported as
    // several forms, while one with another total ends as damage.
    if (sequence == 0)
        ++image.first_rows;
    // A row that would write outside the image is damage, not data.
    if (sequence < 0 || size < 0 || size > width || size > kMostRowBytes || total != image.total ||
        int64_t{sequence} * width + count > image.total) {
        image.damaged = true;
        return false;
    }
    std::memcpy(image.buffer + static_cast<std::size_t>(sequence) * static_cast<std::size_t>(width), data,
                static_cast<std::size_t>(count));
    return true;
}

// ------------------------------------------------------------------
// Text catalogs.

struct Slot {
    // The kind decides what `record` points to: a TFCOLUMN for 2, a FIELD for 0 and 1, where 1 is
    // a table field. The casts in the second half of FDtxtfldcre rely on this pairing.
    int32_t kind = -1;   // -1: empty
    void *record = nullptr;
};

// One zr_fields row.
struct FieldRow {
    // One object serves all rows of the query and is overwritten by each. Some numbers change
    // meaning with the kind: for a table field, `length` is its rows, `width` its columns,
    // `datawidth` the lines of a row and `datalin` the start line. The text buffers are sized to
    // the lengths given to text_column, plus the terminator, so the two must change together.
    int16_t seq = 0;
    char name[FD_NAME_SIZE + 1] = "";
    int32_t datatype = 0, length = 0, width = 0, maxlin = 0, maxcol = 0, posy = 0, posx = 0;
    int32_t datawidth = 0, datalin = 0, datacol = 0;
    char title[51] = "";
    int32_t titcol = 0, titlin = 0, intrp = 0, flags = 0;
    char defaults[51] = "";
    char format[51] = "";
    char message[101] = "";
    char check[401] = "";
    int32_t kind = 0, flags2 = 0, font = 0, ptsz = 0, prec = 0, subseq = 0;
};

// Columns pass false for `with_activation`, and their flintrp keeps the zero from FDnewcol's
// cleared block. The row's font number is stored in flchksum.
void set_header(FLDHEAD &h, const FieldRow &r, bool with_activation)
{
    h.flseq = r.seq;
    h.flposx = r.posx;
    h.flposy = r.posy;
    h.flmaxx = r.maxcol;
    h.flmaxy = r.maxlin;
    h.fltitle = FEsalloc(r.title);
    h.fltitx = r.titcol;
    h.fltity = r.titlin;
    if (with_activation)
        h.flintrp = r.intrp;
    h.fldflags = r.flags;
    h.fld2flags = r.flags2;
    h.flchksum = r.font;
    h.flptsz = r.ptsz;
}

// An empty check becomes a null flvalstr, while an empty default or message is still stored as an
// empty string. The row's datawidth goes to fldataln; its datalin is not stored here but set by
// the caller for simple fields.
void set_type(FLDTYPEINFO &t, const FieldRow &r)
{
    t.fldefault = FEsalloc(r.defaults);
    t.fllength = r.length;
    t.flprec = r.prec;
    t.flwidth = r.width;
    t.fldatax = r.datacol;
    t.fldataln = r.datawidth;
    t.fldatatype = r.datatype;
    t.flvalstr = r.check[0] != '\0' ? FEsalloc(r.check) : nullptr;
    t.flvalmsg = FEsalloc(r.message);
}

// The format of a field or column row: 1, or 0 after the error.
int32_t row_format(const char *form, FLDHEAD &h, FLDTYPEINFO &t, const FieldRow &r, int32_t flag)
{
    // Keeps the format text in the type part, asks how large its parsed form is, and parses it
    // into a fresh area of that size. The caller returns a 0 from here as false from its row
    // function, which makes `query` interrupt the loop.
    char name[FD_NAME_SIZE + 1];
    std::snprintf(name, sizeof name, "%s", r.name);
    if (r.format[0] == '\0') {
        ZRFDerror(E_FD1F47_FIELD_NOT_READY, 2, form, name);
        ZRbreak();
        return 0;
    }
    t.flfmtstr = FEsalloc(r.format);
    ADF_CB *cb = fd::session();
    int32_t size = 0;
    if (fmt_areasize(cb, t.flfmtstr, &size) != E_DB_OK || size <= 0) {
        ZRFDerror(E_FD1F48_BAD_FORMAT_TEXT, 2, form, name);
        return 0;
    }
    void *area = FEreqmem(0, static_cast<uint32_t>(size), 1, nullptr);
    if (area == nullptr)
        ZRUGbmaBadMemoryAllocation("FDtxtfldcre");
    if (fmt_setfmt(cb, t.flfmtstr, area, &t.flfmt, nullptr) != E_DB_OK) {
        ZRFDerror(E_FD1F48_BAD_FORMAT_TEXT, 2, form, name);
        return 0;
    }
    // The mask comes last because it works on the type part whose format has just been parsed. A
    // flag of 0 leaves it out.
    if (flag != 0)
        ZRFDemask(&h, &t);
    return 1;
}

// A failure that also interrupts the query: 0.
int32_t refuse(int32_t msgid, int32_t count, const char *a, const char *b = nullptr)
{
    ZRFDerror(msgid, count, a, b);
    ZRbreak();
    return 0;
}

}  // namespace

extern "C" {

// Without the run time the result stays 0, which FDbincreate takes as a sign that encoded rows
// cannot be used.
int32_t ZRFDesEncodeSize(void)
{
    if (row_width == 0 && fe::run_time_loaded())
        row_width = fe::catalog::described_width("zrfrs_size", "select cfdata from zr_encoded_forms");
    return row_width;
}

// Has three results: a completed frame; null when there is nothing usable, so that the caller
// turns to the text catalogs; and -1 cast to a pointer when the form was found but failed, with
// the error already reported. Compare with -1 before using the pointer.
FRAME *FDbincreate(const char *name, int32_t flag, int32_t object)
{
    const int32_t width = ZRFDesEncodeSize();
    if (width <= 0 || !fe::run_time_loaded())
        return nullptr;
    EncodedImage image;
    int32_t sequence = 0, size = 0, total = 0;
    // The two extra bytes take the varchar's count; the row's data begins behind them, hence the
    // `+ 2` in the call of take_row.
    std::vector<char> data(static_cast<std::size_t>(kMostRowBytes) + 2, 0);
    query("zr_encoded_forms",
          {"select cfseq, cfdatsize, cftotdat, cfdata from zr_encoded_forms where object_id="}, {{nullptr, object}},
          {integer_column(sequence), integer_column(size), integer_column(total),
           {ZR_HT_VARCHAR, kMostRowBytes + 2, data.data()}},
          [&] { return take_row(image, sequence, size, total, data.data() + 2, width); });
    // Damage is tested first, because an image whose first row was refused has no buffer.
    if (image.damaged) {
        ZRFDerror(E_FQ0009_ROWS_NOT_LOADED, 0);
        return reinterpret_cast<FRAME *>(-1);
    }
    if (ZRtest_err() != 0 || image.rows == 0)
        return nullptr;
    // Rows of two forms would have overwritten each other in the buffer, so the image is not
    // decoded.
    if (image.first_rows > 1) {
        ZRFDerror(E_FD1F42_SEVERAL_FORMS, 2, &image.first_rows, name);
        return reinterpret_cast<FRAME *>(-1);
    }
    FRAME *frame = fd::frame_from_image(image.buffer, image.total);
    if (frame == nullptr) {
        ZRFDerror(E_FQ0009_ROWS_NOT_LOADED, 0);
        return reinterpret_cast<FRAME *>(-1);
    }
    frame->frmode = 2;
    if (FDbinfldcre(frame, flag) == 0)
        return reinterpret_cast<FRAME *>(-1);
    if (flag != 0)
        FTnewfrm(0);
    return frame;
}

// Looks for the form under the user's name and then under the DBA's. An object that neither loader
// can use does not end the search: the second pass still follows. It may leave a transaction open,
// which FDwfrcreate ends.
FRAME *FDiwfrcreate(const char *name, int32_t flag)
{
    if (!fe::run_time_loaded()) {
        ZRFDerror(E_FD1F41_NO_FORM, 1, name);
        return nullptr;
    }
    const UI_DBDATA &session = *ZRUIdbdata();
    for (int pass = 1; pass <= 2; ++pass) {
        const char *owner = pass == 1 ? session.ui_user : session.ui_dba;
        int32_t object = 0, found = 0, id = 0;
        query("zr_objects",
              {"select object_id from zr_objects where object_name=", "and object_owner=", "and object_class="},
              {{name, 0}, {owner, 0}, {nullptr, kFormClass}}, {integer_column(id)}, [&] {
                  object = id;
                  ++found;
                  return true;
              });
        if (found > 1) {
            ZRFDerror(E_FD1F42_SEVERAL_FORMS, 2, &found, name);
            return nullptr;
        }
        if (found == 1) {
            // A writable array, since the name is handed to ZRUGdbo_dlmBEobject before FErelexists
            // looks for it.
            char table[] = "zr_encoded_forms";
            ZRUGdbo_dlmBEobject(table, 0);
            // Encoded rows are a binary structure image, so they are tried only when
            // ZRUGdaDiffArch reports no difference and the catalog is found. Otherwise, or when
            // FDbincreate gives null, the text catalogs are read.
            if (ZRUGdaDiffArch() == 0 && FErelexists(table, nullptr) == 0) {
                FRAME *frame = FDbincreate(name, flag, object);
                // The error was reported below, so this returns without the "no form" message and
                // without trying another source.
                if (frame == reinterpret_cast<FRAME *>(-1))
                    return nullptr;
                if (frame != nullptr) {
                    // The image brings the name it was stored with; the frame must answer to the
                    // name it was asked for by.
                    fd::copy_name(frame->frname, name);
                    return frame;
                }
            }
            FRAME *frame = FDtxtcreate(name, flag, object);
            if (frame == reinterpret_cast<FRAME *>(-1))
                return nullptr;
            if (frame != nullptr)
                return frame;
        }
        // For a DBA, the second pass would only search under the same owner again.
        if (pass == 1 && session.ui_is_dba != 0)
            break;
    }
    ZRFDerror(E_FD1F41_NO_FORM, 1, name);
    return nullptr;
}

// Ends the transaction that the catalog queries opened, whether or not a frame was loaded. If one
// was open before the call it belongs to the caller and is left alone, which is why the state is
// read before the first query.
FRAME *FDwfrcreate(const char *name, int32_t flag)
{
    if (!fe::run_time_loaded()) {
        ZRFDerror(E_FD1F41_NO_FORM, 1, name);
        return nullptr;
    }
    const bool open_before = fd::transaction_open();
    FRAME *frame = FDiwfrcreate(name, flag);
    if (!open_before) {
        ZRsqInit(nullptr);
        ZRxact(fe::catalog::kCommit);
    }
    return frame;
}

FRAME *FDfrcreate(const char *name) { return FDwfrcreate(name, 1); }

void FDfrprint(int32_t on)
{
    fdprform = on;
    FTfrprint(on);
}

// Reads zr_forms first, because its counts size the frame's arrays, then zr_trim, then the fields
// through FDtxtfldcre. The results follow FDbincreate: a frame, null for no usable row, or -1
// after a reported error.
FRAME *FDtxtcreate(const char *name, int32_t flag, int32_t object)
{
    if (!fe::run_time_loaded())
        return nullptr;
    // Filled by position: w[i] is column i of the select list below, so w[4] is frfldno and w[7]
    // is frtotflds. A change to the list must be carried through to the assignments.
    int32_t w[16] = {};
    int32_t rows = 0;
    query("zr_forms",
          {"select frmaxcol, frmaxlin, frposy, frposx, frfldno, frnsno, frtrimno, frtotflds, frflags, fr2flags, "
           "frversion, frscrtype, frscrmaxx, frscrmaxy, frscrdpix, frscrdpiy from zr_forms where object_id="},
          {{nullptr, object}},
          {integer_column(w[0]), integer_column(w[1]), integer_column(w[2]), integer_column(w[3]),
           integer_column(w[4]), integer_column(w[5]), integer_column(w[6]), integer_column(w[7]),
           integer_column(w[8]), integer_column(w[9]), integer_column(w[10]), integer_column(w[11]),
           integer_column(w[12]), integer_column(w[13]), integer_column(w[14]), integer_column(w[15])},
          [&] {
              ++rows;
              return true;
          });
    if (ZRtest_err() != 0 || rows == 0)
        return nullptr;
    if (rows > 1) {
        ZRFDerror(E_FD1F42_SEVERAL_FORMS, 2, &rows, name);
        return reinterpret_cast<FRAME *>(-1);
    }
    // Trailing blanks are dropped from the stored name, so "orders  " becomes "orders".
    std::string trimmed = name;
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.pop_back();
    FRAME *frame = FDnewfrm(trimmed.c_str());
    frame->frmaxx = w[0];
    frame->frmaxy = w[1];
    frame->frposy = w[2];
    frame->frposx = w[3];
    // A negative count is taken as 0. FDfralloc then leaves that array null, and the loops and
    // checks by count never touch it.
    frame->frfldno = std::max(w[4], 0);
    frame->frnsno = std::max(w[5], 0);
    frame->frtrimno = std::max(w[6], 0);
    const int32_t total_fields = w[7];
    frame->frmflags = w[8];
    frame->fr2flags = w[9];
    // Replaces the version FDnewfrm set with the one from the catalog.
    frame->frversion = w[10];
    frame->frscrtype = w[11];
    frame->frscrmaxx = w[12];
    frame->frscrmaxy = w[13];
    frame->frscrdpix = w[14];
    frame->frscrdpiy = w[15];
    frame->frmode = 2;
    if (FDfralloc(frame) == 0)
        return reinterpret_cast<FRAME *>(-1);
    int32_t made = 0;
    char text[151] = "";
    int32_t col = 0, lin = 0, flags = 0, flags2 = 0, font = 0, ptsz = 0;
    const bool whole = query(
        "zr_trim",
        {"select trim_col, trim_lin, trim_trim, trim_flags, trim2_flags, trim_font, trim_ptsz from zr_trim "
         "where object_id="},
        {{nullptr, object}},
        {integer_column(col), integer_column(lin), text_column(text, 150), integer_column(flags),
         integer_column(flags2), integer_column(font), integer_column(ptsz)},
        [&] {
            // Stops before a write past the array, which was sized by frtrimno. Together with the
            // test after the query this demands exactly the promised number of trim rows.
            if (made >= frame->frtrimno)
                return false;
            trim(text);
            TRIM *item = FDnewtrim(text, lin, col);
            item->trmflags = flags;
            item->trm2flags = flags2;
            item->trmfont = font;
            item->trmptsz = ptsz;
            frame->frtrim[made++] = item;
            return true;
        });
    if (!whole || made < frame->frtrimno) {
        ZRFDerror(E_FD1F43_TRIM_COUNT, 1, frame->frname);
        return reinterpret_cast<FRAME *>(-1);
    }
    if (FDtxtfldcre(name, object, frame, total_fields, flag) == 0)
        return reinterpret_cast<FRAME *>(-1);
    if (flag != 0)
        FTnewfrm(0);
    return frame;
}

// Works in two steps. The query makes a record for each row and files it in a slot by flsubseq;
// then the slots are walked in order and columns are attached to the table field before them. The
// detour is needed because rows arrive in any order, so a column can come ahead of its table.
int32_t FDtxtfldcre(const char *name, int32_t object, FRAME *frame, int32_t rows, int32_t flag)
{
    // Without a total, order of arrival replaces flsubseq. With 3 updatable and 1 display-only
    // field the list starts with 4 slots, and a fifth row, such as a table's column, grows it to
    // 5.
    const bool arrival = rows <= 0;
    const int32_t slots = arrival ? frame->frfldno + frame->frnsno : rows;
    if (slots <= 0)
        return 1;
    std::vector<Slot> list(static_cast<std::size_t>(slots));
    const char *form = name;
    int32_t next = 0, updatable = 0, display_only = 0, result = 1;
    FieldRow r;
    const bool whole = query(
        "zr_fields",
        {"select flseq, fldname, fldatatype, fllength, flwidth, flmaxlin, flmaxcol, flposy, flposx, "
         "fldatawidth, fldatalin, fldatacol, fltitle, fltitcol, fltitlin, flintrp, fldflags, fldefault, "
         "flformat, flvalmsg, flvalchk, fltype, fld2flags, fldfont, fldptsz, ",
         "flprec, flsubseq from zr_fields where object_id="},
        {kNoValue, {nullptr, object}},
        {short_column(r.seq), text_column(r.name, FD_NAME_MAX), integer_column(r.datatype),
         integer_column(r.length), integer_column(r.width), integer_column(r.maxlin), integer_column(r.maxcol),
         integer_column(r.posy), integer_column(r.posx), integer_column(r.datawidth), integer_column(r.datalin),
         integer_column(r.datacol), text_column(r.title, 50), integer_column(r.titcol), integer_column(r.titlin),
         integer_column(r.intrp), integer_column(r.flags), text_column(r.defaults, 50),
         text_column(r.format, 50), text_column(r.message, 100), text_column(r.check, 400),
         integer_column(r.kind), integer_column(r.flags2), integer_column(r.font), integer_column(r.ptsz),
         integer_column(r.prec), integer_column(r.subseq)},
        [&] {
            // Must come before the tests for an empty format or check: a text of blanks alone
            // would otherwise count as present.
            for (char *text : {r.name, r.title, r.defaults, r.format, r.message, r.check})
                trim(text);
            // In arrival order each row takes the next slot; the columns of
            // table fields need slots beyond the fields', so the list grows.
            const int32_t at = arrival ? next++ : r.subseq;
            if (arrival && at >= static_cast<int32_t>(list.size()))
                list.resize(static_cast<std::size_t>(at) + 1);
            // A row outside the work list, or one too many, is no field of this form.
            if (at < 0 || at >= static_cast<int32_t>(list.size()) || list[static_cast<std::size_t>(at)].kind >= 0 || r.kind < 0 ||
                r.kind > 2) {
                result = refuse(E_FD1F45_FIELD_SEQUENCE, 2, form, r.name);
                return false;
            }
            // The reference is taken after the resize above, which may move the slots.
            Slot &slot = list[static_cast<std::size_t>(at)];
            // Marks the slot as taken, so a second row with the same flsubseq is refused.
            slot.kind = r.kind;
            // A column is only kept here. Its flseq is its place within a table that may not have
            // arrived yet, so the range is checked in the second step.
            if (r.kind == 2) {
                TFCOLUMN *column = FDnewcol(r.name, r.seq);
                slot.record = column;
                set_header(column->flhdr, r, false);
                set_type(column->fltype, r);
                result = row_format(form, column->flhdr, column->fltype, r, flag);
                return result != 0;
            }
            // A negative flseq marks a display-only field, and those are filed in order of
            // arrival. Others use flseq as the index into frfld, hence the upper bound here.
            if (r.seq >= frame->frfldno) {
                result = refuse(E_FD1F45_FIELD_SEQUENCE, 2, form, r.name);
                return false;
            }
            FIELD *entry = nullptr;
            if (r.seq < 0) {
                if (display_only >= frame->frnsno) {
                    result = refuse(E_FD1F46_DISPLAY_ONLY_COUNT, 2, form, r.name);
                    return false;
                }
                entry = FDnewfld(r.name, r.seq, r.kind);
                frame->frnsfld[display_only++] = entry;
            } else {
                // FDfralloc cleared the array, so a pointer already in place means a repeated
                // sequence number.
                if (frame->frfld[r.seq] != nullptr) {
                    result = refuse(E_FD1F45_FIELD_SEQUENCE, 2, form, r.name);
                    return false;
                }
                entry = FDnewfld(r.name, r.seq, r.kind);
                frame->frfld[r.seq] = entry;
                ++updatable;
            }
            slot.record = entry;
            if (r.kind == 1) {
                TABLEFLD *table = entry->fld_var.fltblfld;
                set_header(table->tfhdr, r, true);
                // The row and column counts must be in the table before FDwtblalloc, which is
                // handed nothing but the table.
                table->tfrows = r.length;
                table->tfcols = r.width;
                table->tfrowlines = r.datawidth;
                table->tfstart = r.datalin;
                if (FDwtblalloc(table) == 0) {
                    result = refuse(E_FD1F4C_TABLE_NOT_READY, 2, form, r.name);
                    return false;
                }
                return true;
            }
            SIMPLEFLD *field = entry->fld_var.flregfld;
            set_header(field->flhdr, r, true);
            set_type(field->fltype, r);
            field->flval.fldatay = r.datalin;
            if (FDwflalloc(entry, flag) == 0) {
                result = refuse(E_FD1F47_FIELD_NOT_READY, 2, form, r.name);
                return false;
            }
            result = row_format(form, field->flhdr, field->fltype, r, flag);
            return result != 0;
        });
    if (!whole || result == 0 || ZRtest_err() != 0)
        return 0;
    // Surplus and repeated numbers were refused above, so a full count proves that frfld has no
    // gap. With frfldno 3 and rows 0 and 2, `updatable` is 2 and the form is refused.
    if (updatable < frame->frfldno) {
        ZRFDerror(E_FD1F4E_FEWER_FIELDS, 2, form, &updatable);
        return 0;
    }
    if (display_only < frame->frnsno) {
        ZRFDerror(E_FD1F4F_FEWER_DISPLAY_ONLY, 2, form, &display_only);
        return 0;
    }
    TABLEFLD *table = nullptr;
    int32_t attached = 0;
    // Ends a table field's run of columns and checks that as many were attached as tfcols states.
    // It has to run at every slot that is not a column and once more after the loop, for a table
    // at the end of the list.
    auto close_table = [&] {
        if (table != nullptr && attached != table->tfcols) {
            ZRFDerror(E_FD1F50_COLUMN_COUNT, 2, form, table->tfhdr.fldname);
            return false;
        }
        table = nullptr;
        return true;
    };
    for (const Slot &slot : list) {
        // An empty slot has kind -1 and ends the run too, so a table's columns must follow it
        // without a gap: table in slot 0, its two columns in 1 and 2, the next field in 3.
        if (slot.kind != 2) {
            if (!close_table())
                return 0;
            if (slot.kind == 1) {
                table = static_cast<FIELD *>(slot.record)->fld_var.fltblfld;
                attached = 0;
            }
            continue;
        }
        auto *column = static_cast<TFCOLUMN *>(slot.record);
        if (table == nullptr) {
            ZRFDerror(E_FD1F4B_COLUMN_WITHOUT_TABLE, 2, form, column->flhdr.fldname);
            return 0;
        }
        const int32_t seq = column->flhdr.flseq;
        // The sequence number comes from the catalog and is about to index tfflds, so it is
        // checked against the table's own column count first.
        if (seq < 0 || seq >= table->tfcols || table->tfflds == nullptr) {
            ZRFDerror(E_FD1F51_COLUMN_SEQUENCE, 3, form, table->tfhdr.fldname, column->flhdr.fldname);
            return 0;
        }
        table->tfflds[seq] = column;
        if (FDwcolalloc(table, column, flag) == 0) {
            ZRFDerror(E_FD1F4D_COLUMN_NOT_READY, 1, form);
            return 0;
        }
        ++attached;
    }
    if (!close_table())
        return 0;
    // Checks and derivations are parsed last, when the fields and columns they may name are in
    // place. FDparse gives nonzero on failure, the reverse of this function's result.
    return FDparse(frame) != 0 ? 0 : 1;
}

}  // extern "C"
