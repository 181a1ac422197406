// The replaced global operator new and delete of freed_memory.h, and the
// watch their deletes report to.
#include "freed_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <malloc.h>

namespace freed_memory {

namespace {

thread_local Watch *current = nullptr;

}  // namespace

Watch::Watch(std::initializer_list<std::string_view> secrets, bool fill) : secrets_(secrets), fill_(fill)
{
    current = this;
}

Watch::~Watch() { current = nullptr; }

void check(const void *block, std::size_t size)
{
    Watch *watch = current;
    if (watch == nullptr || block == nullptr)
        return;
    // No allocation while the search runs: the vector is only read.
    for (std::string_view secret : watch->secrets_)
        if (::memmem(block, size, secret.data(), secret.size()) != nullptr) {
            ++watch->unwiped_;
            return;
        }
}

// Under a watch that fills blocks: fills a block just allocated and notes
// it (as many as the watch keeps).
void filled(void *block, std::size_t size)
{
    Watch *watch = current;
    if (watch == nullptr || !watch->fill_ || block == nullptr)
        return;
    std::memset(block, fill_byte, size);
    if (watch->filled_count_ < watch->filled_.size())
        watch->filled_[watch->filled_count_++] = {block, size};
}

// Counts what nobody wrote of a filled block about to be freed.
void freed(const void *block)
{
    Watch *watch = current;
    if (watch == nullptr || block == nullptr)
        return;
    for (std::size_t i = 0; i < watch->filled_count_; ++i) {
        if (watch->filled_[i].block != block)
            continue;
        const auto *bytes = static_cast<const unsigned char *>(block);
        for (std::size_t at = 0; at < watch->filled_[i].size; ++at)
            watch->untouched_ += bytes[at] == fill_byte ? 1 : 0;
        watch->filled_[i] = watch->filled_[--watch->filled_count_];
        return;
    }
}

}  // namespace freed_memory

void *operator new(std::size_t size)
{
    if (void *block = std::malloc(size != 0 ? size : 1)) {
        freed_memory::filled(block, size);
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept
{
    if (block != nullptr) {
        freed_memory::check(block, ::malloc_usable_size(block));
        freed_memory::freed(block);
    }
    std::free(block);
}

void operator delete(void *block, std::size_t size) noexcept
{
    freed_memory::check(block, size);
    freed_memory::freed(block);
    std::free(block);
}

void *operator new[](std::size_t size) { return operator new(size); }

void operator delete[](void *block) noexcept { operator delete(block); }

void operator delete[](void *block, std::size_t size) noexcept { operator delete(block, size); }

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    void *block = std::malloc(size != 0 ? size : 1);
    freed_memory::filled(block, size);
    return block;
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete(void *block, const std::nothrow_t &) noexcept { operator delete(block); }

void operator delete[](void *block, const std::nothrow_t &) noexcept { operator delete(block); }
