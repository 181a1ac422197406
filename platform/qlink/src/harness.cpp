// The driver harness (see harness.h).
#include <qlink/harness.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <dlfcn.h>

namespace qlink {

namespace {

// Loads an SQL driver into a table of function pointers and supplies the linked records its
// entries work on. Driver::load fills the table by symbol name; when it fails it returns null with
// a reason, and the destructor releases what was loaded. A Session wires its records to each other
// and to one context, whose error hook leads back to its error list. The row buffer points into
// vectors the Session owns, so it is prepared after the driver has described the columns and
// before rows are fetched.
struct EntryName {
    const char *name;
    size_t offset;   // of the entry's slot in DriverEntries
};

#define QLINK_ENTRY(name) EntryName{#name, offsetof(DriverEntries, name)}
constexpr EntryName entry_names[] = {
    QLINK_ENTRY(contextZRLibInit),     QLINK_ENTRY(contextZRLibTerm),
    QLINK_ENTRY(contextZRInit),        QLINK_ENTRY(contextZRTerm),
    QLINK_ENTRY(contextZRConnect),     QLINK_ENTRY(contextZRDisconnect),
    QLINK_ENTRY(contextZRCommit),      QLINK_ENTRY(contextZRRollback),
    QLINK_ENTRY(stmtZRQuery),          QLINK_ENTRY(stmtZRQueryInfo),
    QLINK_ENTRY(stmtZRGetDescriptors), QLINK_ENTRY(stmtZRGetColumns),
    QLINK_ENTRY(stmtZRClose),          QLINK_ENTRY(stmtZRCancel),
    QLINK_ENTRY(stmtZRConvertDataToString), QLINK_ENTRY(stmtZRConvertDataFromString),
    QLINK_ENTRY(checkErrorInfo),
};
#undef QLINK_ENTRY
// Ties the name table to DriverEntries by size: 17 names times 8 bytes make 136 on a 64-bit
// platform. A slot added there without a name here stops the build instead of staying null.
static_assert(sizeof entry_names / sizeof entry_names[0] * sizeof(void *) == sizeof(DriverEntries));

}  // namespace

std::unique_ptr<Driver> Driver::load(const std::string &path, std::string &why)
{
    std::unique_ptr<Driver> driver(new Driver);
    // dlopen in the process's own namespace; through dlmopen, so that a
    // bare name is searched for with the program's own RUNPATH also where
    // dlopen is wrapped by another library, as the sanitizers do.
    driver->handle_ = dlmopen(LM_ID_BASE, path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (driver->handle_ == nullptr) {
        const char *text = dlerror();
        why = text != nullptr ? text : "the driver does not load";
        return nullptr;
    }
    for (const EntryName &entry : entry_names) {
        void *address = dlsym(driver->handle_, entry.name);
        if (address == nullptr) {
            why = std::string("the driver has no entry ") + entry.name;
            return nullptr;
        }
        // dlsym gives a void pointer, so its bytes are copied into the slot at the entry's offset,
        // with no cast per function type. Each member of DriverEntries must therefore stay a plain
        // function pointer.
        std::memcpy(reinterpret_cast<char *>(&driver->entries_) + entry.offset, &address,
                    sizeof address);
    }
    // The driver starts itself when it is loaded; qlink asks again, which
    // does nothing then.
    driver->entries_.contextZRLibInit();
    return driver;
}

Driver::~Driver()
{
    // After a failed dlmopen both members are null and neither call is made. The entry's code lies
    // in the library, so it has to run before dlclose.
    if (entries_.contextZRLibTerm != nullptr)
        entries_.contextZRLibTerm();
    if (handle_ != nullptr)
        dlclose(handle_);
}

Session::Session(std::string database, std::string user, std::string password)
    : database_(std::move(database)), user_(std::move(user)), password_(std::move(password))
{
    connection.environment = &environment;
    // The records borrow characters from this Session's own strings and addresses of its own
    // members; a copied Session would point into the first one.
    connection.database = database_.c_str();
    connection.user = user_.c_str();
    connection.password = password_.c_str();
    connection.number = 1;
    statement.number = 1;
    statement.connection = &connection;
    statement.row_buffer = &row_buffer;
    row_buffer.statement = &statement;
    context_.environment = &environment;
    context_.connection = &connection;
    context_.statement = &statement;
    context_.row_buffer = &row_buffer;
    context_.error_hook = &Session::record;
    context_.hook_argument = this;
}

Session::~Session()
{
    std::free(connection.error_text);
    std::fill(password_.begin(), password_.end(), '\0');
}

void Session::set_query(std::string text)
{
    query_ = std::move(text);
    // Taken after the move, since the assignment may give query_ another buffer.
    statement.query_text = query_.c_str();
    statement.rows_fetched = 0;
}

void Session::prepare_row_buffer()
{
    // The statement as the driver sees it in this context.
    const auto *described = static_cast<const QL_STATEMENT *>(getContext(&context_, QL_KIND_STATEMENT));
    // A nulled statement, missing descriptors or a negative count all give an empty buffer.
    const int count = described != nullptr && described->descriptors != nullptr
                          ? std::max<int>(described->column_count, 0)
                          : 0;
    size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += static_cast<size_t>(std::max<int16_t>(described->descriptors[i].length, 0));
    storage_.assign(size, 0);
    values_.assign(static_cast<size_t>(count), QL_VALUE{});
    api_values_.assign(static_cast<size_t>(count), QL_VALUE{});
    column_flags_.assign(static_cast<size_t>(count), -1);
    // Packs the columns end to end, a negative length counting as 0: lengths 4, -1 and 10 give 14
    // bytes and offsets 0, 4 and 4. Both loops must clamp alike, or the offsets would leave the
    // storage.
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        values_[static_cast<size_t>(i)].data = storage_.data() + at;
        at += static_cast<size_t>(std::max<int16_t>(described->descriptors[i].length, 0));
    }
    row_buffer.column_count = count;
    row_buffer.values = values_.data();
    row_buffer.api_values = api_values_.data();
    row_buffer.storage = storage_.data();
    row_buffer.storage_size = static_cast<int32_t>(size);
    // Starts at -1, as the column flags do, so that the 0 set after a fetch can be told apart.
    row_buffer.fetch_flag = -1;
    row_buffer.column_flags = column_flags_.data();
}

void Session::record(void *argument, int32_t code, const char *text)
{
    static_cast<Session *>(argument)->errors.push_back({code, text});
}

}  // namespace qlink
