// The outcome of the front end's statements, which run without an SQL
// communications area: the error number and row count of the last
// statement from the run time's items, the forms system's second error
// word, and the error number of the last forms statement.
#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "embed_host_values.h"
#include "embed_items.h"

namespace {

constexpr int kFormsSystem = 0;        // the object of ZRiqset: the forms system as a whole
constexpr int kErrorNumberAttribute = 1;

}  // namespace

extern "C" {

int32_t FEinqerr(void)
{
    return fe::run_time_loaded() ? fe::catalog::error_number() : 0;
}

int32_t FEinqrows(void)
{
    return fe::run_time_loaded() ? fe::catalog::inquire_integer(ZR_ITEM_ROWCOUNT) : 0;
}

int32_t FEchkerr(int32_t *error, int32_t *second)
{
    const int32_t number = FEinqerr();
    const int32_t word = fe::run_time_loaded() ? ZRLQgdata()->gd_error2 : 0;
    if (error != nullptr)
        *error = number;
    if (second != nullptr)
        *second = word;
    return word;
}

int32_t FEinqferr(void)
{
    if (ZRiqset(kFormsSystem, 0, nullptr, nullptr, nullptr) == 0)
        return 0;
    int number = 0;
    ZRiqfsio(nullptr, 1, ZR_HT_INTEGER, sizeof number, &number, kErrorNumberAttribute, nullptr, 0);
    return number;
}

}  // extern "C"
