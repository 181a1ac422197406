// Random numbers: a 64-bit Mersenne twister behind a lock, so that calls
// from several threads neither race nor repeat a value. Values in [0, 1)
// come from the top 53 bits of a draw, which a double holds exactly.
#include <mutex>
#include <random>

#include <portlayer/mhrand.h>

namespace {

std::mutex generator_lock;
std::mt19937_64 generator(1);

}  // namespace

extern "C" void MHsrand(uint32_t seed)
{
    const std::lock_guard lock(generator_lock);
    generator.seed(seed);
}

extern "C" double MHrand(void)
{
    constexpr double kScale = 1.0 / 9007199254740992.0;   // 2^-53
    const std::lock_guard lock(generator_lock);
    return static_cast<double>(generator() >> 11) * kScale;
}
