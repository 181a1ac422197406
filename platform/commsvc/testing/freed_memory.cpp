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

Watch::Watch(std::initializer_list<std::string_view> secrets) : secrets_(secrets)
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

}  // namespace freed_memory

void *operator new(std::size_t size)
{
    if (void *block = std::malloc(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept
{
    if (block != nullptr)
        freed_memory::check(block, ::malloc_usable_size(block));
    std::free(block);
}

void operator delete(void *block, std::size_t size) noexcept
{
    freed_memory::check(block, size);
    std::free(block);
}

void *operator new[](std::size_t size) { return operator new(size); }

void operator delete[](void *block) noexcept { operator delete(block); }

void operator delete[](void *block, std::size_t size) noexcept { operator delete(block, size); }

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return std::malloc(size != 0 ? size : 1);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return operator new(size, std::nothrow);
}

void operator delete(void *block, const std::nothrow_t &) noexcept { operator delete(block); }

void operator delete[](void *block, const std::nothrow_t &) noexcept { operator delete(block); }
