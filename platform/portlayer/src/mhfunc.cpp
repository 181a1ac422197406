// Integer arithmetic that signals overflow and divide by zero, and the
// mathematical functions of the C library that signal a result that is not
// finite.
#include <cerrno>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>

#include <portlayer/ex.h>
#include <portlayer/mh.h>

namespace {

int32_t checked(int64_t exact)
{
    if (exact < INT32_MIN || exact > INT32_MAX)
        EXsignal(EXINTOVF, 0);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(exact)));
}

// The value of f(args...), signalling float overflow for a domain error or a
// result that is not finite.
template <class F>
double checked_float(F f)
{
    errno = 0;
    std::feclearexcept(FE_INVALID);
    const double value = f();
    if (!std::isfinite(value) || errno == EDOM || std::fetestexcept(FE_INVALID))
        EXsignal(EXFLTOVF, 0);
    return value;
}

}  // namespace

extern "C" {

int32_t MHi4add(int32_t a, int32_t b) { return checked(int64_t{a} + b); }
int32_t MHi4sub(int32_t a, int32_t b) { return checked(int64_t{a} - b); }
int32_t MHi4mul(int32_t a, int32_t b) { return checked(int64_t{a} * b); }

int32_t MHi4div(int32_t a, int32_t b)
{
    if (b == 0) {
        EXsignal(EXINTDIV, 0);
        return 0;
    }
    return checked(int64_t{a} / b);
}

double MHcos(double x) { return checked_float([x] { return std::cos(x); }); }
double MHatan(double x) { return checked_float([x] { return std::atan(x); }); }
double MHln(double x) { return checked_float([x] { return std::log(x); }); }
double MHsin(double x) { return checked_float([x] { return std::sin(x); }); }
double MHsqrt(double x) { return checked_float([x] { return std::sqrt(x); }); }
double MHexp(double x) { return checked_float([x] { return std::exp(x); }); }
double MHpow(double x, double y) { return checked_float([x, y] { return std::pow(x, y); }); }

}
