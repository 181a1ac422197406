// What the compiler and executor tests share: a started facility, a CX
// buffer with helpers to compile into it, and an execution block over a row
// (base 2), a result area (base 3) and an output area (base 5).
#ifndef ADF_CX_TESTS_CX_FIXTURE_H
#define ADF_CX_TESTS_CX_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "ade.h"
#include "tests/signal_capture.h"
#include "tests/started_facility.h"

constexpr int16_t kRow = 2;
constexpr int16_t kResult = 3;
constexpr int16_t kOutput = 5;

// The precision comes last, out of the order of the structure, so that it can be left out for
// types without one. The reserved field is set to 0, which keeps compiled blocks comparable byte
// by byte.
inline ADE_CX_OPERAND opnd(int32_t length, DB_DT_ID type, int16_t base, int32_t offset,
                           int16_t prec = 0)
{
    return {length, type, base, offset, prec, 0};
}

class CxTest : public StartedFacility {
protected:
    void SetUp() override
    {
        StartedFacility::SetUp();
        cx.assign(4096, 0);
        ASSERT_EQ(ade_bgn_comp(cb(), cx.data(), static_cast<int32_t>(cx.size())), E_DB_OK);
        // The execution block ends in an array of bases, so it is laid over a byte area sized for
        // 8 of them. The area must not be resized later, or excb would dangle.
        excb_area.assign(ADE_SZ_EXCB(8), 0);
        excb = reinterpret_cast<ADE_EXCB *>(excb_area.data());
    }

    int32_t at(int32_t offset) const
    {
        // Copied rather than read through a cast pointer, so the offset need not be aligned. It is
        // not checked against the buffer's size.
        int32_t v;
        std::memcpy(&v, cx.data() + offset, 4);
        return v;
    }
    int16_t at16(int32_t offset) const
    {
        int16_t v;
        std::memcpy(&v, cx.data() + offset, 2);
        return v;
    }

    // Adds an instruction and expects it to be accepted.
    void gen(int16_t code, int32_t segment, std::vector<ADE_CX_OPERAND> ops = {})
    {
        int32_t bad = -1;
        // The operands are this function's own copy, so the offset written back into a label
        // operand is lost. Tests that need it call ade_instr_gen themselves.
        ASSERT_EQ(ade_instr_gen(cb(), cx.data(), code, segment, static_cast<int32_t>(ops.size()),
                                ops.data(), nullptr, &bad),
                  E_DB_OK)
            << "code " << code << " error 0x" << std::hex << code_of();
    }
    int32_t code_of() const { return s.err().ad_errcode; }

    ADE_CX_OPERAND constant(Value v)
    {
        ADE_CX_OPERAND op{};
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. After a failure the test goes on with the operand as it is.
        EXPECT_EQ(ade_const_gen(cb(), cx.data(), &v.dv, &op), E_DB_OK);
        return op;
    }

    void finish()
    {
        int32_t used = 0;
        ASSERT_EQ(ade_end_comp(cb(), cx.data(), &used), E_DB_OK);
    }

    // Runs a segment over the fixture's areas under a frame that notes an
    // arithmetic exception and lets the run go on.
    DB_STATUS run(int32_t segment = ADE_SMAIN)
    {
        // The addresses are taken afresh for each run, so a test may reassign the areas in
        // between. Bases 6 and 7 are not set here and stay null unless the test fills them.
        excb->excb_cx = reinterpret_cast<char *>(cx.data());
        excb->excb_seg = segment;
        excb->excb_nbases = 8;
        excb->excb_bases[0] = reinterpret_cast<char *>(cx.data());
        excb->excb_bases[1] = reinterpret_cast<char *>(vlt.data());
        excb->excb_bases[kRow] = reinterpret_cast<char *>(row.data());
        excb->excb_bases[kResult] = reinterpret_cast<char *>(result.data());
        excb->excb_bases[4] = nullptr;
        excb->excb_bases[kOutput] = reinterpret_cast<char *>(output.data());
        const Signalled outcome = capture_signal([&] { return ade_execute_cx(cb(), excb); });
        // Holds the exception of the latest run, so it has to be read before the next one.
        signalled = outcome.exception;
        return outcome.status;
    }

    template <class T>
    void put(std::vector<unsigned char> &area, int32_t offset, T v)
    {
        // The width written is that of T, so the argument needs the exact type of the field, such
        // as int16_t{5} for a 2-byte integer.
        std::memcpy(area.data() + offset, &v, sizeof v);
    }
    template <class T>
    T get(const std::vector<unsigned char> &area, int32_t offset) const
    {
        T v;
        std::memcpy(&v, area.data() + offset, sizeof v);
        return v;
    }

    std::vector<unsigned char> cx;
    std::vector<unsigned char> excb_area;
    ADE_EXCB *excb = nullptr;
    std::vector<unsigned char> row = std::vector<unsigned char>(256, 0);
    std::vector<unsigned char> result = std::vector<unsigned char>(256, 0);
    std::vector<unsigned char> output = std::vector<unsigned char>(64, 0);
    std::vector<unsigned char> vlt = std::vector<unsigned char>(256, 0);
    int32_t signalled = 0;
};

#endif
