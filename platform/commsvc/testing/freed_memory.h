// The search of freed memory for secrets, for the tests that check that a
// library wipes what it held before it lets it go. A program built with
// freed_memory.cpp has the global operator new and delete (arrays and the
// forms that do not throw too) replaced by plain malloc and free; while a
// Watch lives on a thread, each block freed on that thread through them is
// searched before it goes back, and a watch that fills blocks tells what of
// them nobody wrote. A program of its own, as the replacement holds for the
// whole process.
#ifndef COMMSVC_TESTING_FREED_MEMORY_H
#define COMMSVC_TESTING_FREED_MEMORY_H

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace freed_memory {

// What a block allocated under a watch that fills blocks holds at first.
constexpr unsigned char fill_byte = 0xA5;

// Counts the blocks freed on this thread during its life that still hold
// one of the secrets. With `fill`, each block allocated on this thread
// meanwhile is filled with fill_byte first, and when it is freed its bytes
// that still hold fill_byte (written by nobody since) are counted. Watches
// do not nest.
class Watch {
public:
    explicit Watch(std::initializer_list<std::string_view> secrets, bool fill = false);
    ~Watch();
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    int unwiped() const { return unwiped_; }
    // The bytes of filled blocks freed that nobody wrote.
    std::size_t untouched() const { return untouched_; }

private:
    friend void check(const void *block, std::size_t size);
    friend void filled(void *block, std::size_t size);
    friend void freed(const void *block);
    struct Filled {
        const void *block;
        std::size_t size;
    };
    std::vector<std::string_view> secrets_;
    int unwiped_ = 0;
    bool fill_;
    std::array<Filled, 64> filled_{};   // the filled blocks not yet freed
    std::size_t filled_count_ = 0;
    std::size_t untouched_ = 0;
};

// Searches `size` bytes of a block about to be freed by other means (a
// replaced free routine of a library) under this thread's watch; nothing
// without one or for a null block.
void check(const void *block, std::size_t size);

}  // namespace freed_memory

#endif
