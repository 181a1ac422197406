// A server block of its own for each test: the block is allocated at the size
// adg_srv_size asks for (or another), started, and the process's current
// block is put back when the test ends, so that tests stay independent.
#ifndef ADF_TESTS_FACILITY_FIXTURE_H
#define ADF_TESTS_FACILITY_FIXTURE_H

#include <cstddef>
#include <memory>

#include "adf.h"

class ServerBlock {
public:
    explicit ServerBlock(int32_t size = adg_srv_size())
        : size_(size), storage_(new std::max_align_t[words(size)]()), saved_(Adf_globs)
    {
    }
    ~ServerBlock() { Adf_globs = saved_; }
    ServerBlock(const ServerBlock &) = delete;
    ServerBlock &operator=(const ServerBlock &) = delete;

    ADF_GLOBS *get() const { return reinterpret_cast<ADF_GLOBS *>(storage_.get()); }
    ADF_GLOBS *operator->() const { return get(); }
    int32_t size() const { return size_; }
    DB_STATUS start(ADF_DBMSINFO_LIST *list = nullptr) { return adg_startup(get(), size_, list); }

private:
    static std::size_t words(int32_t size)
    {
        return (static_cast<std::size_t>(size) + sizeof(std::max_align_t) - 1) /
               sizeof(std::max_align_t);
    }

    int32_t size_;
    std::unique_ptr<std::max_align_t[]> storage_;
    ADF_GLOBS *saved_;
};

#endif
