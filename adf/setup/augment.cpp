// Augmentation of the facility with user datatypes, operators and function
// instances: the size of the enlarged server block (adg_sz_augment) and its
// building in the caller's new block (adg_augment), which then becomes the
// current block. The new block holds its own operation, datatype, instance
// and lookup tables, made of the current block's and the request's; a request
// that fails leaves the previous block current and unchanged.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "adf_errors.h"
#include "setup/augment.h"
#include "lookup/instance_lookup.h"
#include "setup/server_block.h"
#include "lookup/table_walks.h"
#include <portlayer/ex.h>
#include <portlayer/tr.h>

namespace {

constexpr std::size_t round8(std::size_t n) { return (n + 7) / 8 * 8; }

// Whether adg_sz_augment has sized a request in this process.
bool sized = false;

// The handler of augmentation's exception frames: unwind to the frame.
int32_t unwind_to_frame(EX_ARGS *) { return EX_DECLARE; }

// A block that augmentation can enlarge: started, with all its tables.
const ADF_GLOBS *augmentable(const ADF_GLOBS *globs)
{
    if (!adf::server_block_ready(globs) || globs->adf_fi_table == nullptr ||
        globs->adf_fil_table == nullptr || globs->adf_coerc_list == nullptr)
        return nullptr;
    return globs;
}

bool counts_add_up(const ADD_DEFINITION &request)
{
    return int64_t{request.add_dt_cnt} + request.add_fo_cnt + request.add_fi_cnt ==
           request.add_count;
}

// Where the instance ids go in the enlarged block's lookup table.
struct IdLayout {
    int32_t band2_base;    // the lookup index before the second band's first id
    int16_t highest;       // the highest instance id
    std::size_t entries;   // lookup entries: the highest index + 2
};

IdLayout id_layout(const ADF_GLOBS &current, const ADD_DEFINITION &request)
{
    const adf::Band band = adf::request_band(request);
    int32_t band1 = adf::band1_highest(current);
    int32_t band2 = std::max<int32_t>(current.adf_hi_fi_id, ADI_FI_BAND2_FIRST - 1);
    for (const ADD_FI_DFN &fi : adf::instance_definitions(request)) {
        if (fi.fid_id < band.fi_first || fi.fid_id > band.fi_last)
            continue;
        int32_t &highest = band.first ? band1 : band2;
        highest = std::max<int32_t>(highest, fi.fid_id);
    }
    const int32_t builtin = current.adf_hi_builtin_fi_id;
    IdLayout ids{};
    ids.band2_base = builtin + (band1 - (ADI_FI_BAND1_FIRST - 1));
    int32_t highest_index = ids.band2_base;
    ids.highest = static_cast<int16_t>(builtin);
    if (band2 >= ADI_FI_BAND2_FIRST) {
        ids.highest = static_cast<int16_t>(band2);
        highest_index = ids.band2_base + (band2 - (ADI_FI_BAND2_FIRST - 1));
    } else if (band1 >= ADI_FI_BAND1_FIRST) {
        ids.highest = static_cast<int16_t>(band1);
    }
    ids.entries = static_cast<std::size_t>(highest_index) + 2;
    return ids;
}

// Where the sections of the enlarged block start, in bytes from its start:
// the header, the server callbacks, then the operation table, the datatype
// table, the id-to-entry array, the coercion list, the instance table and
// the lookup table, each on a pointer boundary.
struct Sections {
    std::size_t callbacks;
    std::size_t operations;
    std::size_t datatypes;
    std::size_t pointers;
    std::size_t coercions;
    std::size_t instances;
    std::size_t lookups;
    std::size_t total;
    std::size_t coercion_bytes;
    IdLayout ids;
};

Sections sections(const ADF_GLOBS &current, const ADD_DEFINITION &request)
{
    const std::size_t new_dts = adf::datatype_definitions(request).size();
    const std::size_t new_ops = adf::operator_definitions(request).size();
    const auto fis = adf::instance_definitions(request);
    const auto is_coercion = [](const ADD_FI_DFN &fi) { return fi.fid_optype == ADI_COERCION; };
    const auto new_coercions =
        static_cast<std::size_t>(std::count_if(fis.begin(), fis.end(), is_coercion));
    const auto bytes = [](int32_t n) { return static_cast<std::size_t>(std::max(n, 0)); };

    Sections s{};
    s.ids = id_layout(current, request);
    s.callbacks = round8(sizeof(ADF_GLOBS));
    s.operations = s.callbacks + round8(sizeof(ADF_FEXI_TABLE));
    // The tables with their end entries, and room for one more should the
    // current table lack its own.
    s.datatypes = s.operations +
                  round8(bytes(current.adf_op_size) + (new_ops + 1) * sizeof(ADI_OP_ENTRY));
    s.pointers = s.datatypes +
                 round8(bytes(current.adf_dt_size) + (new_dts + 1) * sizeof(ADI_DT_ENTRY));
    s.coercions = s.pointers + round8((ADI_DT_INDEXES + new_dts) * sizeof(ADI_DT_ENTRY *));
    s.coercion_bytes = round8(
        sizeof(ADI_COERC_ENT) * (bytes(current.adf_coerc_count) + new_coercions + 1));
    s.instances = s.coercions + s.coercion_bytes;
    s.lookups = s.instances +
                round8((bytes(current.adf_fi_count) + 1 + fis.size()) * sizeof(ADI_FI_ENTRY));
    s.total = s.lookups + round8(s.ids.entries * sizeof(ADI_FI_LKUP_ENTRY));
    return s;
}

template <class T>
T *section(ADF_GLOBS &block, std::size_t offset)
{
    return reinterpret_cast<T *>(reinterpret_cast<char *>(&block) + offset);
}

// The header and the callbacks of the current block, in the new block; the
// caller's two reserved words of the new block stay.
void copy_header(ADF_GLOBS &block, int32_t size, const ADF_GLOBS &current, const Sections &s)
{
    const int16_t s_reserved = block.adf_s_reserved;
    const int32_t l_reserved = block.adf_l_reserved;
    std::memset(&block, 0, static_cast<std::size_t>(size));
    block = current;
    block.adf_s_reserved = s_reserved;
    block.adf_l_reserved = l_reserved;
    block.adf_length = size;
    block.adf_fexi = section<ADF_FEXI_TABLE>(block, s.callbacks);
    *block.adf_fexi = current.adf_fexi != nullptr ? *current.adf_fexi : ADF_FEXI_TABLE{};
    block.adf_trace.adf_flagvec = block.adf_trace.adf_flags;
    block.adf_trace.adf_values = block.adf_trace.adf_value_slots;
}

// The current operations, then the request's as prefix operations of both
// languages, then the terminator. Counts and first positions follow later.
void build_operations(ADF_GLOBS &block, const ADF_GLOBS &current, const ADD_DEFINITION &request,
                      const Sections &s)
{
    ADI_OP_ENTRY *const ops = section<ADI_OP_ENTRY>(block, s.operations);
    std::size_t n = 0;
    for (const ADI_OP_ENTRY &op : adf::operations(current))
        ops[n++] = op;
    for (const ADD_FO_DFN &fo : adf::operator_definitions(request)) {
        ADI_OP_ENTRY &op = ops[n++];
        op = ADI_OP_ENTRY{};
        adf::copy_name(adf::table_name(fo.fod_name), op.adi_opname, sizeof op.adi_opname);
        op.adi_opid = fo.fod_id;
        op.adi_optype = fo.fod_type;
        op.adi_opuse = ADI_PREFIX;
        op.adi_opqlangs = ADI_DRAL_MASK | ADI_SQL_MASK;
        op.adi_opsystems = ADI_SYSTEM_1;
        op.adi_opfitab = -1;
    }
    ADI_OP_ENTRY &end = ops[n++];
    end = ADI_OP_ENTRY{};
    end.adi_opid = ADI_NOOP;
    end.adi_opfitab = -1;
    block.adf_op_table = ops;
    block.adf_op_size = static_cast<int32_t>(n * sizeof(ADI_OP_ENTRY));
}

// The run-time entry of a user datatype.
ADI_DT_ENTRY user_datatype(const ADD_DT_DFN &dt)
{
    ADI_DT_ENTRY entry{};
    adf::copy_name(adf::table_name(dt.dtd_name), entry.adi_dtname, sizeof entry.adi_dtname);
    entry.adi_dtid = dt.dtd_id;
    entry.adi_dtstat_bits = dt.dtd_attributes | ADD_DT_ADDED;
    if ((dt.dtd_attributes & AD_PERIPHERAL) != 0)
        entry.adi_dtunder = dt.dtd_underlying_id;
    for (int slot = 0; slot < ADI_NUM_DT_SLOTS; ++slot)
        if (adf::takes_slot(dt.dtd_attributes, slot))
            entry.adi_dt_func[slot] = dt.dtd_func[slot];
    return entry;
}

// The current datatypes, then the request's, then an end entry; every index
// points at the first entry of its id. Coercions are filled in later.
void build_datatypes(ADF_GLOBS &block, const ADF_GLOBS &current, const ADD_DEFINITION &request,
                     const Sections &s)
{
    ADI_DT_ENTRY *const dts = section<ADI_DT_ENTRY>(block, s.datatypes);
    const std::size_t entries =
        static_cast<std::size_t>(current.adf_dt_size) / sizeof(ADI_DT_ENTRY);
    std::size_t n = 0;
    for (std::size_t i = 0; i < entries && current.adf_dt_table[i].adi_dtid != DB_NODT; ++i)
        dts[n++] = current.adf_dt_table[i];
    for (const ADD_DT_DFN &dt : adf::datatype_definitions(request))
        dts[n++] = user_datatype(dt);
    dts[n++] = ADI_DT_ENTRY{};
    block.adf_dt_table = dts;
    block.adf_dt_size = static_cast<int32_t>(n * sizeof(ADI_DT_ENTRY));

    ADI_DT_ENTRY **const pointers = section<ADI_DT_ENTRY *>(block, s.pointers);
    std::fill_n(pointers, ADI_DT_INDEXES, nullptr);
    for (std::size_t i = 0; dts[i].adi_dtid != DB_NODT; ++i) {
        std::fill(std::begin(dts[i].adi_dtcoerce), std::end(dts[i].adi_dtcoerce), 0u);
        dts[i].adi_coerc_ents = nullptr;
        const int index = adf::dt_index(dts[i].adi_dtid);
        if (index != 0 && pointers[index] == nullptr)
            pointers[index] = &dts[i];
    }
    block.adf_dt_ptrs = pointers;
}

// The instance entry of a user instance.
ADI_FI_ENTRY user_instance(const ADD_FI_DFN &fi)
{
    ADI_FI_ENTRY entry{};
    entry.adi_finstid = fi.fid_id;
    entry.adi_cmplmnt = fi.fid_cmplmnt;
    entry.adi_fitype = static_cast<uint8_t>(fi.fid_optype);
    entry.adi_fiopid = fi.fid_opid;
    entry.adi_lenspec = {fi.fid_rltype, fi.fid_rlength, fi.fid_rprec};
    entry.adi_npre_instr =
        fi.fid_optype == ADI_COMPARISON ? ADE_3CXI_CMP_SET_SKIP : ADE_1CXI_SET_SKIP;
    entry.adi_numargs = fi.fid_numargs;
    entry.adi_dtresult = fi.fid_result;
    for (int a = 0; a < fi.fid_numargs; ++a)
        entry.adi_dt[a] = fi.fid_args[a];
    return entry;
}

// The order of the instance kinds in the instance table.
int kind_rank(uint8_t kind)
{
    constexpr uint8_t kOrder[] = {ADI_COMPARISON, ADI_OPERATOR,      ADI_AGG_FUNC, ADI_NORM_FUNC,
                                  ADI_PRED_FUNC,  ADI_COPY_COERCION, ADI_COERCION};
    const auto *at = std::find(std::begin(kOrder), std::end(kOrder), kind);
    return static_cast<int>(at - std::begin(kOrder));
}

// The current instances and the request's, ordered by kind and, within a
// kind, by operator in operation-table order (the request's after the
// current ones of their operator); then each operation's count and first
// position, and the first position of each kind.
void build_instances(ADF_GLOBS &block, const ADF_GLOBS &current, const ADD_DEFINITION &request,
                     const Sections &s)
{
    ADI_FI_ENTRY *const fis = section<ADI_FI_ENTRY>(block, s.instances);
    const std::size_t entries =
        static_cast<std::size_t>(current.adf_fi_size) / sizeof(ADI_FI_ENTRY);
    const std::size_t limit = std::min(entries, static_cast<std::size_t>(current.adf_fi_count));
    std::size_t n = 0;
    while (n < limit && current.adf_fi_table[n].adi_finstid != ADI_END_OF_FIS) {
        fis[n] = current.adf_fi_table[n];
        ++n;
    }
    for (const ADD_FI_DFN &fi : adf::instance_definitions(request))
        fis[n++] = user_instance(fi);

    const std::span<const ADI_OP_ENTRY> ops = adf::operations(block);
    const auto op_position = [ops](int16_t opid) {
        const auto named = [opid](const ADI_OP_ENTRY &op) { return op.adi_opid == opid; };
        return std::find_if(ops.begin(), ops.end(), named) - ops.begin();
    };
    std::stable_sort(fis, fis + n, [&](const ADI_FI_ENTRY &a, const ADI_FI_ENTRY &b) {
        const int ka = kind_rank(a.adi_fitype), kb = kind_rank(b.adi_fitype);
        if (ka != kb)
            return ka < kb;
        return op_position(a.adi_fiopid) < op_position(b.adi_fiopid);
    });
    ADI_FI_ENTRY &end = fis[n];
    end = ADI_FI_ENTRY{};
    end.adi_finstid = ADI_END_OF_FIS;
    end.adi_cmplmnt = -1;
    end.adi_fiopid = ADI_NOOP;
    block.adf_fi_table = fis;
    block.adf_fi_size = static_cast<int32_t>((n + 1) * sizeof(ADI_FI_ENTRY));
    block.adf_fi_count = static_cast<int32_t>(n);

    ADI_OP_ENTRY *const writable = section<ADI_OP_ENTRY>(block, s.operations);
    for (std::size_t o = 0; o < ops.size(); ++o) {
        ADI_OP_ENTRY &op = writable[o];
        op.adi_opcntfi = 0;
        op.adi_opfitab = -1;
        for (std::size_t i = 0; i < n; ++i) {
            if (fis[i].adi_fiopid != op.adi_opid || fis[i].adi_fitype >= ADI_COERCION)
                continue;
            if (op.adi_opfitab < 0)
                op.adi_opfitab = static_cast<int32_t>(i);
            ++op.adi_opcntfi;
        }
    }
    struct First {
        uint8_t kind;
        int32_t ADF_GLOBS::*field;
    };
    constexpr First kFirsts[] = {
        {ADI_COMPARISON, &ADF_GLOBS::adf_first_cmp},
        {ADI_OPERATOR, &ADF_GLOBS::adf_first_op},
        {ADI_AGG_FUNC, &ADF_GLOBS::adf_first_agg},
        {ADI_NORM_FUNC, &ADF_GLOBS::adf_first_norm},
        {ADI_PRED_FUNC, &ADF_GLOBS::adf_first_pred},
        {ADI_COPY_COERCION, &ADF_GLOBS::adf_first_copy},
        {ADI_COERCION, &ADF_GLOBS::adf_first_coerc},
    };
    for (const First &f : kFirsts) {
        const auto at = std::find_if(fis, fis + n, [&f](const ADI_FI_ENTRY &fi) {
            return fi.adi_fitype == f.kind;
        });
        block.*f.field = at == fis + n ? -1 : static_cast<int32_t>(at - fis);
    }
}

// The lookup table by the enlarged id layout: each current instance keeps
// its routines (and an instance the current table does not reach stays
// unreachable), each user instance gets its routine and length routine.
void build_lookups(ADF_GLOBS &block, const ADF_GLOBS &current, const ADD_DEFINITION &request,
                   const Sections &s)
{
    block.adf_band2_base = s.ids.band2_base;
    block.adf_hi_fi_id = s.ids.highest;
    ADI_FI_LKUP_ENTRY *const lookups = section<ADI_FI_LKUP_ENTRY>(block, s.lookups);
    block.adf_fil_table = lookups;
    block.adf_fil_size = static_cast<int32_t>(s.ids.entries * sizeof(ADI_FI_LKUP_ENTRY));
    const auto users = adf::instance_definitions(request);
    for (int32_t i = 0; i < block.adf_fi_count; ++i) {
        const ADI_FI_ENTRY &fi = block.adf_fi_table[i];
        const int32_t index = adf::lookup_index(block, fi.adi_finstid);
        if (index < 0 || static_cast<std::size_t>(index) >= s.ids.entries)
            continue;
        ADI_FI_LKUP_ENTRY &entry = lookups[index];
        const auto user = std::find_if(users.begin(), users.end(), [&fi](const ADD_FI_DFN &d) {
            return d.fid_id == fi.adi_finstid;
        });
        if (user != users.end()) {
            entry = {&fi, user->fid_routine, user->fid_lenspec, {}};
        } else if (const ADI_FI_LKUP_ENTRY *old = adf::lookup_entry(current, fi.adi_finstid);
                   old != nullptr) {
            entry = {&fi, old->adi_func, old->adi_agbgn, old->adi_agend};
        }
    }
}

bool overlapping(const void *a, std::size_t a_size, const void *b, std::size_t b_size)
{
    const auto x = reinterpret_cast<std::uintptr_t>(a);
    const auto y = reinterpret_cast<std::uintptr_t>(b);
    return x < y + b_size && y < x + a_size;
}

// Checks and builds; runs inside the exception frame. The new block becomes
// current only once it is complete.
DB_STATUS build(const ADD_DEFINITION &request, int32_t size, ADF_GLOBS *block, int32_t *error)
{
    const ADF_GLOBS *const current = augmentable(Adf_globs);
    if (!sized || current == nullptr) {
        *error = E_AD9001_NOT_SIZED;
        return E_DB_ERROR;
    }
    if (!counts_add_up(request) ||
        reinterpret_cast<std::uintptr_t>(block) % alignof(ADF_GLOBS) != 0 || size < 0 ||
        overlapping(block, static_cast<std::size_t>(size), current,
                    static_cast<std::size_t>(std::max(current->adf_length, 0)))) {
        *error = E_AD9000_BAD_REQUEST;
        return E_DB_ERROR;
    }
    const Sections s = sections(*current, request);
    if (static_cast<std::size_t>(size) < s.total) {
        *error = E_AD9002_BLOCK_TOO_SMALL;
        return E_DB_ERROR;
    }
    *error = E_AD9003_AUGMENTING;
    if (const int32_t code = adf::check_request(*current, request); code != 0) {
        *error = code;
        return E_DB_ERROR;
    }

    copy_header(*block, size, *current, s);
    build_operations(*block, *current, request, s);
    build_datatypes(*block, *current, request, s);
    build_instances(*block, *current, request, s);
    build_lookups(*block, *current, request, s);
    const std::span<const ADI_FI_ENTRY> instances(block->adf_fi_table,
                                                  static_cast<std::size_t>(block->adf_fi_count));
    if (const int32_t code = adf::build_coercion_list(
            *block, instances, section<ADI_COERC_ENT>(*block, s.coercions),
            s.coercion_bytes / sizeof(ADI_COERC_ENT));
        code != E_DB_OK) {
        *error = code;
        return E_DB_SEVERE;
    }
    Adf_globs = block;
    *error = 0;
    return E_DB_OK;
}

}  // namespace

extern "C" int32_t adg_sz_augment(ADD_DEFINITION *request, int32_t *error)
{
    int32_t unused = 0;
    if (error == nullptr)
        error = &unused;
    int32_t size = -1;
    const int32_t caught = EXguard(unwind_to_frame, [&] {
        if (request == nullptr || !counts_add_up(*request)) {
            *error = E_AD9000_BAD_REQUEST;
            return;
        }
        const ADF_GLOBS *const current = augmentable(Adf_globs);
        if (current == nullptr) {
            *error = E_AD9001_NOT_SIZED;
            return;
        }
        if ((request->add_trace & ADD_TRACE) != 0)
            TRdisplay("Adg_sz_augment: Adding %d. datatypes, %d. functions, & %d. fi's: Total: "
                      "%d.\n",
                      request->add_dt_cnt, request->add_fo_cnt, request->add_fi_cnt,
                      request->add_count);
        const std::size_t total = sections(*current, *request).total;
        if (total > static_cast<std::size_t>(INT32_MAX)) {
            *error = E_AD9000_BAD_REQUEST;
            return;
        }
        sized = true;
        *error = 0;
        size = static_cast<int32_t>(total);
    });
    if (caught != 0) {
        *error = E_AD8012_EXCEPTION;
        return -1;
    }
    return size;
}

extern "C" DB_STATUS adg_augment(ADD_DEFINITION *request, int32_t size, ADF_GLOBS *block,
                                 int32_t *error)
{
    int32_t unused = 0;
    if (error == nullptr)
        error = &unused;
    if (request == nullptr || block == nullptr) {
        *error = E_AD9000_BAD_REQUEST;
        return E_DB_ERROR;
    }
    ADF_GLOBS *const previous = Adf_globs;
    DB_STATUS status = E_DB_ERROR;
    const int32_t caught =
        EXguard(unwind_to_frame, [&] { status = build(*request, size, block, error); });
    if (caught != 0) {
        *error = E_AD8012_EXCEPTION;
        status = E_DB_ERROR;
    }
    if (status != E_DB_OK)
        Adf_globs = previous;
    return status;
}
