// The names the symbol table holds before a file's own declarations: the
// C type words and the fixed-width integer types at the sizes this
// platform gives them, the portability layer's type names in library mode
// (-c), the ".null" variable of null indicators, and the host functions
// ERget and ERx. Also the printer of the C value record in symbol dumps.
#include <array>
#include <cinttypes>
#include <cstddef>
#include <cstdint>

#include <sys/types.h>

#include <portlayer/si.h>

#include "esq_state.h"
#include "grammar_state.h"
#include "symbols/symbols.h"

namespace {

constexpr uint16_t kSeedUse = SY_TYPE | SY_SYSTEM;
constexpr uint16_t kSystemVariable = SY_VARIABLE | SY_SYSTEM;
constexpr int32_t kIntSize = -1;   // the size -i gives "int" and "nat"

struct Seed {
    const char *name;
    uint8_t btype;
    int32_t size;
};

constexpr std::array<Seed, 20> kCTypes = {{
    {"short", T_INT, sizeof(short)},
    {"int", T_INT, kIntSize},
    {"long", T_INT, sizeof(long)},
    {"void", T_INT, 4},
    {"float", T_FLOAT, sizeof(float)},
    {"double", T_FLOAT, sizeof(double)},
    {"char", T_CHAR, 0},
    {"int8_t", T_INT, sizeof(int8_t)},
    {"int16_t", T_INT, sizeof(int16_t)},
    {"int32_t", T_INT, sizeof(int32_t)},
    {"int64_t", T_INT, sizeof(int64_t)},
    {"uint8_t", T_INT, sizeof(uint8_t)},
    {"uint16_t", T_INT, sizeof(uint16_t)},
    {"uint32_t", T_INT, sizeof(uint32_t)},
    {"uint64_t", T_INT, sizeof(uint64_t)},
    {"intptr_t", T_INT, sizeof(intptr_t)},
    {"uintptr_t", T_INT, sizeof(uintptr_t)},
    {"size_t", T_INT, sizeof(size_t)},
    {"ssize_t", T_INT, sizeof(ssize_t)},
    {"ptrdiff_t", T_INT, sizeof(ptrdiff_t)},
}};

// The portability layer's types: its integers and status words are 32
// bits, PTR is a pointer, bool is the language's own.
constexpr std::array<Seed, 21> kLibraryTypes = {{
    {"i1", T_INT, sizeof(int8_t)},
    {"u_i1", T_INT, sizeof(uint8_t)},
    {"i2", T_INT, sizeof(int16_t)},
    {"u_i2", T_INT, sizeof(uint16_t)},
    {"i4", T_INT, sizeof(int32_t)},
    {"u_i4", T_INT, sizeof(uint32_t)},
    {"f4", T_FLOAT, sizeof(float)},
    {"f8", T_FLOAT, sizeof(double)},
    {"bool", T_INT, sizeof(bool)},
    {"nat", T_INT, kIntSize},
    {"u_nat", T_INT, sizeof(uint32_t)},
    {"longnat", T_INT, sizeof(int32_t)},
    {"u_longnat", T_INT, sizeof(uint32_t)},
    {"STATUS", T_INT, sizeof(int32_t)},
    {"PTR", T_INT, sizeof(void *)},
    {"ER_MSGID", T_INT, sizeof(int32_t)},
    {"BITFLD", T_INT, sizeof(uint32_t)},
    {"VOID", T_INT, 4},
    {"u_char", T_CHAR, 0},
    {"DB_DATA_VALUE", T_DBV, 0},
    {"DATE", T_DATE, 0},
}};

// The C value record of the host functions: a function, no dimensions.
char kNoDimensions[] = "";
C_VALUE kFunctionValue = {1, kNoDimensions};

SYM *declare(const char *name, uint16_t use, int32_t btype, int32_t size)
{
    SYM *entry = sym_declare(name, 0, SY_OUTER_BLOCK, use, 0, SY_SPACE_NAMES);
    if (entry != nullptr) {
        entry->st_btype = static_cast<uint8_t>(btype);
        entry->st_dsize = size;
        entry->st_indir = 0;
    }
    return entry;
}

template <std::size_t N>
void declare_types(const std::array<Seed, N> &seeds)
{
    for (const Seed &seed : seeds)
        declare(seed.name, kSeedUse, seed.btype, seed.size == kIntSize ? gr_int_size : seed.size);
}

// Prints a C value record in the symbol dump.
void print_c_value(void *value)
{
    const auto *record = static_cast<const C_VALUE *>(value);
    FILE *dump = eq->dumpfile;
    SIfprintf(dump, "cv_addr:  0x%" PRIxPTR " ", reinterpret_cast<uintptr_t>(record));
    if (record == nullptr)
        return;
    SIfprintf(dump, "cv_flags: %d ", static_cast<int>(record->cv_flags));
    SIfprintf(dump, "cv_dims: '%s' ", record->cv_dims != nullptr ? record->cv_dims : "");
}

}  // namespace

void gr_seed_symbols()
{
    sym_init(0);
    sym_prtval = print_c_value;
    const bool library = (eq->eq_flags & EQ_COMPATLIB) != 0;
    declare_types(kCTypes);
    if (library)
        declare_types(kLibraryTypes);
    gr->gr_null = declare(".null", kSystemVariable, T_NUL, 4);
    if (library) {
        for (const char *function : {"ERget", "ERx"}) {
            if (SYM *entry = declare(function, kSystemVariable, T_CHAR, 0); entry != nullptr)
                entry->st_value = &kFunctionValue;
        }
    }
}
