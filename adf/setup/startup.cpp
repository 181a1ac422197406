// Start-up of the datatype facility: sizing the server block, laying it out in
// the caller's memory, taking over the caller's server-information requests,
// copying and indexing the datatype table, building the sorted coercion list,
// and filling the minimum and maximum buffers and the float factors; with the
// shut-down, release and server-callback routines of the same block.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "adf.h"
#include "adf_errors.h"
#include "adf_tables.h"
#include "setup/management_objects.h"
#include "setup/server_block.h"
#include "value_access.h"
#include <portlayer/cm.h>
#include <portlayer/cv.h>

namespace {

static_assert(sizeof(ADI_COERC_ENT) == 6, "a coercion entry is three 16-bit words");

constexpr std::size_t round8(std::size_t n) { return (n + 7) / 8 * 8; }

std::span<const ADI_FI_ENTRY> builtin_instances()
{
    return {Adi_fis, static_cast<std::size_t>(Adi_fis_size) / sizeof(ADI_FI_ENTRY)};
}

// Position of the first instance of a kind in the instance table, -1 for none.
int32_t first_position(uint8_t kind)
{
    const std::span<const ADI_FI_ENTRY> fis = builtin_instances();
    for (std::size_t i = 0; i < fis.size() && fis[i].adi_finstid != ADI_END_OF_FIS; ++i)
        if (fis[i].adi_fitype == kind)
            return static_cast<int32_t>(i);
    return -1;
}

// Where the sections of the server block start, in bytes from its start; each
// section starts on a pointer boundary.
struct Layout {
    std::size_t callbacks;
    std::size_t datatypes;
    std::size_t pointers;
    std::size_t coercions;
    std::size_t coercion_bytes;
    std::size_t total;
};

Layout compute_layout()
{
    const int32_t first = first_position(ADI_COERCION);
    const std::size_t instances = builtin_instances().size();
    const std::size_t coercible = first < 0 ? 0 : instances - static_cast<std::size_t>(first);
    Layout l{};
    l.callbacks = round8(sizeof(ADF_GLOBS));
    l.datatypes = l.callbacks + round8(sizeof(ADF_FEXI_TABLE));
    l.pointers = l.datatypes + round8(static_cast<std::size_t>(Adi_dts_size));
    l.coercions = l.pointers + round8(ADI_DT_INDEXES * sizeof(ADI_DT_ENTRY *));
    // The coercion area is counted twice.
    l.coercion_bytes = 2 * round8(sizeof(ADI_COERC_ENT) * coercible);
    l.total = l.coercions + l.coercion_bytes;
    return l;
}

const Layout &layout()
{
    static const Layout computed = compute_layout();
    return computed;
}

// The six server functions whose requests start-up looks for, with their
// constant bits.
struct ServerFunction {
    std::string_view name;
    int32_t bit;
};
constexpr ServerFunction kServerFunctions[ADF_NUM_SERVER_FUNCS] = {
    {"_bintim", 0x1}, {"_cpu_ms", 0x2}, {"_et_sec", 0x4},
    {"_dio_cnt", 0x8}, {"_bio_cnt", 0x10}, {"_pfault_cnt", 0x20},
};

bool acceptable_request(const ADF_DBMSINFO &request)
{
    constexpr DB_DT_ID kResultTypes[] = {DB_INT_TYPE, DB_FLT_TYPE, DB_CHR_TYPE,
                                         DB_CHA_TYPE, DB_TXT_TYPE, DB_VCH_TYPE};
    return request.dbi_func != nullptr && request.dbi_num_inputs == 0 &&
           request.dbi_lenspec_rule == ADI_FIXED &&
           std::find(std::begin(kResultTypes), std::end(kResultTypes), request.dbi_dtr) !=
               std::end(kResultTypes);
}

// The request name, lower-cased in place, as far as it goes within its field.
std::string_view lower_case_name(ADF_DBMSINFO &request)
{
    char *name = request.dbi_reqname;
    std::size_t length = 0;
    for (; length < ADF_DBMSINFO_NAME && name[length] != '\0'; ++length) {
        const auto c = static_cast<unsigned char>(name[length]);
        if (CM_AttrTab[c] & CM_A_UPPER)
            name[length] = static_cast<char>(CM_CaseTab[c]);
    }
    return {name, length};
}

// Takes over the caller's request list. A list with another type or tag is
// not a list: no requests. A list holding a request the facility cannot use
// fails, and then nothing of it has been changed.
bool take_requests(ADF_GLOBS &globs, ADF_DBMSINFO_LIST *list)
{
    for (int i = 0; i < ADF_NUM_SERVER_FUNCS; ++i)
        globs.adf_srv_funcs[i] = {nullptr, kServerFunctions[i].bit};
    globs.adf_nreqs = 0;
    globs.adf_reqs = nullptr;
    if (list == nullptr || list->dbi_type != ADF_DBMSINFO_LIST_TYPE ||
        list->dbi_ascii_id != ADF_DBMSINFO_LIST_ID)
        return true;
    if (list->dbi_num_entries < 0)
        return false;

    ADF_DBMSINFO *const first = list->dbi_entries;
    const int32_t count = list->dbi_num_entries;
    for (int32_t i = 0; i < count; ++i)
        if (!acceptable_request(first[i]))
            return false;
    for (int32_t i = 0; i < count; ++i) {
        const std::string_view name = lower_case_name(first[i]);
        for (int f = 0; f < ADF_NUM_SERVER_FUNCS; ++f)
            if (name == kServerFunctions[f].name && globs.adf_srv_funcs[f].adf_request == nullptr)
                globs.adf_srv_funcs[f].adf_request = &first[i];
    }
    globs.adf_nreqs = count;
    globs.adf_reqs = first;
    return true;
}

void clear_trace_area(ADF_TRACE_AREA &trace)
{
    trace = ADF_TRACE_AREA{};
    trace.adf_nflags = ADF_NUM_TRACE_FLAGS;
    trace.adf_nvflags = 0;
    trace.adf_nvalues = ADF_NUM_TRACE_VALUES;
    trace.adf_flagvec = trace.adf_flags;
    trace.adf_values = trace.adf_value_slots;
}

// Records where the tables used in place are, with their sizes, the instance
// counts and the first position of each kind of instance.
void record_tables(ADF_GLOBS &globs)
{
    globs.adf_op_size = Adi_ops_size;
    globs.adf_op_table = Adi_2RO_operations;
    globs.adf_fi_size = Adi_fis_size;
    globs.adf_fi_table = Adi_fis;
    globs.adf_fil_size = Adi_fil_size;
    globs.adf_fil_table = Adi_fi_lkup;
    globs.adf_fi_count = static_cast<int32_t>(builtin_instances().size()) - 1;
    const std::size_t lookup_entries =
        static_cast<std::size_t>(Adi_fil_size) / sizeof(ADI_FI_LKUP_ENTRY);
    const auto highest = static_cast<int16_t>(lookup_entries - 2);
    globs.adf_hi_fi_id = highest;
    globs.adf_hi_builtin_fi_id = highest;
    globs.adf_band2_base = highest;
    globs.adf_first_cmp = first_position(ADI_COMPARISON);
    globs.adf_first_op = first_position(ADI_OPERATOR);
    globs.adf_first_agg = first_position(ADI_AGG_FUNC);
    globs.adf_first_norm = first_position(ADI_NORM_FUNC);
    globs.adf_first_pred = first_position(ADI_PRED_FUNC);
    globs.adf_first_copy = first_position(ADI_COPY_COERCION);
    globs.adf_first_coerc = first_position(ADI_COERCION);
}

// Copies the datatype table into the block and points every index at the
// first entry of its id.
void index_datatypes(ADF_GLOBS &globs)
{
    const std::size_t count = static_cast<std::size_t>(Adi_dts_size) / sizeof(ADI_DT_ENTRY);
    std::copy_n(Adi_1RO_datatypes, count, globs.adf_dt_table);
    globs.adf_dt_size = static_cast<int32_t>(count * sizeof(ADI_DT_ENTRY));
    std::fill_n(globs.adf_dt_ptrs, ADI_DT_INDEXES, nullptr);
    for (std::size_t i = 0; i < count && globs.adf_dt_table[i].adi_dtid != DB_NODT; ++i) {
        ADI_DT_ENTRY &entry = globs.adf_dt_table[i];
        std::fill(std::begin(entry.adi_dtcoerce), std::end(entry.adi_dtcoerce), 0u);
        entry.adi_coerc_ents = nullptr;
        const int index = adf::dt_index(entry.adi_dtid);
        if (index != 0 && globs.adf_dt_ptrs[index] == nullptr)
            globs.adf_dt_ptrs[index] = &entry;
    }
}

void fill_key_buffers()
{
    struct Fill {
        char *buffer;
        unsigned char byte;
    };
    const Fill fills[] = {
        {Chr_min, 0x20}, {Chr_max, 0xFF}, {Cha_min, 0x00}, {Cha_max, 0xFF},
        {Txt_max, 0xFF}, {Vch_min, 0x00}, {Vch_max, 0xFF}, {Lke_min, 0x00},
        {Lke_max, 0xFF}, {Bit_min, 0x00}, {Bit_max, 0xFF},
    };
    for (const Fill &f : fills) {
        std::memset(f.buffer, f.byte, ADF_KEYBUF_LENGTH);
        f.buffer[ADF_KEYBUF_LENGTH] = '\0';
    }
}

// The steps just above and below a float value that key building and
// histograms use. A text that does not convert leaves the rest unset.
void compute_float_factors(ADF_GLOBS &globs)
{
    double e = 0;
    if (CVaf("0.00001", '.', &e) != 0)
        return;
    globs.adf_f4_eps = static_cast<float>(e);
    globs.adf_f4_minus = static_cast<float>(1.0 - e);
    globs.adf_f4_plus = static_cast<float>(e + 1.0);
    if (CVaf("0.00000000000001", '.', &e) != 0)
        return;
    globs.adf_f8_eps = e;
    globs.adf_f8_minus = 1.0 - e;
    globs.adf_f8_plus = e + 1.0;
}

}  // namespace

extern "C" int32_t adg_srv_size(void) { return static_cast<int32_t>(layout().total); }

extern "C" DB_STATUS adg_startup(ADF_GLOBS *block, int32_t size, ADF_DBMSINFO_LIST *list)
{
    const Layout &l = layout();
    if (block == nullptr || size < 0 || static_cast<std::size_t>(size) < l.total ||
        reinterpret_cast<std::uintptr_t>(block) % alignof(ADF_GLOBS) != 0)
        return E_DB_SEVERE;

    std::memset(block, 0, static_cast<std::size_t>(size));
    ADF_GLOBS &globs = *block;
    char *const base = reinterpret_cast<char *>(block);
    globs.adf_fexi = reinterpret_cast<ADF_FEXI_TABLE *>(base + l.callbacks);
    globs.adf_dt_table = reinterpret_cast<ADI_DT_ENTRY *>(base + l.datatypes);
    globs.adf_dt_ptrs = reinterpret_cast<ADI_DT_ENTRY **>(base + l.pointers);

    if (!take_requests(globs, list))
        return E_DB_SEVERE;
    clear_trace_area(globs.adf_trace);
    record_tables(globs);
    *globs.adf_fexi = ADF_FEXI_TABLE{};
    index_datatypes(globs);
    if (adf::build_coercion_list(globs, builtin_instances(),
                                 reinterpret_cast<ADI_COERC_ENT *>(base + l.coercions),
                                 l.coercion_bytes / sizeof(ADI_COERC_ENT)) != E_DB_OK)
        return E_DB_SEVERE;

    globs.adf_next = nullptr;
    globs.adf_prev = nullptr;
    globs.adf_length = size;
    globs.adf_type = ADF_SRV_TYPE;
    globs.adf_ascii_id = ADF_SRV_ASCII_ID;
    Adf_globs = block;
    globs.adf_started = 1;

    adg_mo_register();
    fill_key_buffers();
    compute_float_factors(globs);
    return E_DB_OK;
}

extern "C" DB_STATUS adg_release(void) { return E_DB_OK; }

extern "C" DB_STATUS adg_shutdown(void)
{
    if (Adf_globs != nullptr && Adf_globs->adf_started == 1)
        Adf_globs->adf_started = 0;
    return E_DB_OK;
}

extern "C" DB_STATUS adg_add_fexi(ADF_CB *cb, int16_t slot, ADF_FEXI_FUNC routine)
{
    ADF_GLOBS *const globs = Adf_globs;
    if (!adf::server_block_ready(globs) || globs->adf_fexi == nullptr)
        return adu_error(cb, E_AD1009_BAD_SRV_BLOCK, 0);
    if (routine == nullptr || slot < 0 || slot >= ADF_NUM_FEXI)
        return adu_error(cb, E_AD1019_BAD_CALLBACK, 0);
    globs->adf_fexi->adf_fexi[slot].adf_func = routine;
    return E_DB_OK;
}
