// Cells for constants passed by address: generated code hands a literal to a
// routine that takes an address through ZRLQint or ZRLQdbl. The cells form
// a ring used in turn, so several such arguments of one call each keep their
// own value.
#include <array>
#include <cstddef>

#include "runtime_calls.h"

namespace {

template <class T>
class Ring {
public:
    T *store(T value)
    {
        T *cell = &cells_[next_];
        next_ = (next_ + 1) % cells_.size();
        *cell = value;
        return cell;
    }

private:
    std::array<T, ZR_CONSTANT_CELLS> cells_{};
    std::size_t next_ = 0;
};

Ring<int32_t> integers;
Ring<double> doubles;

}  // namespace

extern "C" int32_t *ZRLQint(int32_t value) { return integers.store(value); }

extern "C" double *ZRLQdbl(double value) { return doubles.store(value); }
