// The search of freed memory for secrets, for the tests that check that a
// library wipes what it held before it lets it go. A program built with
// freed_memory.cpp has the global operator new and delete (arrays and the
// forms that do not throw too) replaced by plain malloc and free; while a
// Watch lives on a thread, each block freed on that thread through them is
// searched before it goes back. A program of its own, as the replacement
// holds for the whole process.
#ifndef COMMSVC_TESTING_FREED_MEMORY_H
#define COMMSVC_TESTING_FREED_MEMORY_H

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace freed_memory {

// Counts the blocks freed on this thread during its life that still hold
// one of the secrets. Watches do not nest.
class Watch {
public:
    explicit Watch(std::initializer_list<std::string_view> secrets);
    ~Watch();
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    int unwiped() const { return unwiped_; }

private:
    friend void check(const void *block, std::size_t size);
    std::vector<std::string_view> secrets_;
    int unwiped_ = 0;
};

// Searches `size` bytes of a block about to be freed by other means (a
// replaced free routine of a library) under this thread's watch; nothing
// without one or for a null block.
void check(const void *block, std::size_t size);

}  // namespace freed_memory

#endif
