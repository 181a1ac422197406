// Writes the benchmark's input: one C program with embedded SQL statements,
// in esql's dialect or in ecpg's, from a fixed seed. Both dialects carry the
// same host code and the same statements in the same number of lines, so the
// two translators are timed on like work.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

enum class Dialect { esql, ecpg };

// The seed every run of the benchmark uses.
inline constexpr std::uint32_t kProgramSeed = 20261222;

struct GeneratedProgram {
  std::string text;
  int lines = 0;       // line breaks in text
  int statements = 0;  // embedded statements as the esql program has them
};

// Writes a program of exactly `lines` lines (at least a few hundred, for the
// declare section); the same seed and line count give the same program.
GeneratedProgram generate_program(Dialect dialect, int lines, std::uint32_t seed = kProgramSeed);

}  // namespace bench
