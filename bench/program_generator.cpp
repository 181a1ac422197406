// The benchmark's program generator: a declare section of a few hundred host
// variables, then functions whose bodies mix host code with about one
// embedded statement in eight lines (singleton and looping SELECT, INSERT,
// UPDATE, DELETE, cursors, COMMIT, WHENEVER).
#include "program_generator.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>
#include <vector>

namespace bench {
namespace {

constexpr int kHostVariables = 300;
constexpr int kLinesPerStatement = 8;
constexpr int kTables = 20;
constexpr int kColumns = 10;
constexpr int kFunctionLines = 120;  // a function closes once its body has this many

// Host variable types, taken in turn; the last is the indicator type.
enum class HostType { integer, small, wide, real, single, text, indicator };
struct TypeRow {
  HostType type;
  std::string_view declaration;  // written before the name
  std::string_view suffix;
};
constexpr std::array<TypeRow, 7> kTypes{{
    {HostType::integer, "int ", ";"},
    {HostType::small, "short ", ";"},
    {HostType::wide, "long ", ";"},
    {HostType::real, "double ", ";"},
    {HostType::single, "float ", ";"},
    {HostType::text, "char ", "[33];"},
    {HostType::indicator, "short ", ";"},
}};

// The statement families and their weights out of 100.
enum class Kind { singleton, loop, insert, update, remove, cursor, commit, whenever };
struct KindRow {
  Kind kind;
  int weight;
};
constexpr std::array<KindRow, 8> kKinds{{
    {Kind::singleton, 20},
    {Kind::loop, 10},
    {Kind::insert, 20},
    {Kind::update, 15},
    {Kind::remove, 10},
    {Kind::cursor, 10},
    {Kind::commit, 5},
    {Kind::whenever, 10},
}};

constexpr std::array<std::string_view, 6> kWhenever{
    "SQLERROR CALL sqlprint", "SQLERROR STOP",       "SQLERROR CONTINUE",
    "NOT FOUND CONTINUE",     "SQLWARNING CONTINUE", "SQLWARNING CALL sqlprint",
};

class Writer {
 public:
  Writer(Dialect dialect, std::uint32_t seed) : dialect_(dialect), random_(seed) {}

  GeneratedProgram run(int lines);

 private:
  int pick(int count) { return static_cast<int>(random_() % static_cast<std::uint32_t>(count)); }
  void line(std::string_view text) {
    program_.text.append(text);
    program_.text.push_back('\n');
    ++program_.lines;
  }
  std::string var(HostType type) {
    const auto& names = variables_[static_cast<std::size_t>(type)];
    return names[static_cast<std::size_t>(pick(static_cast<int>(names.size())))];
  }
  std::string value() {  // any host variable that is not an indicator
    return var(static_cast<HostType>(pick(static_cast<int>(HostType::indicator))));
  }
  std::string table() { return "t" + std::to_string(pick(kTables)); }
  std::string column() { return "a" + std::to_string(pick(kColumns)); }

  void declare_section();
  int block();  // one statement family and its host code; returns its lines
  void host_line();
  void statement(std::string_view text) {
    line("    EXEC SQL " + std::string(text) + ";");
    ++program_.statements;
  }

  Dialect dialect_;
  std::mt19937 random_;
  GeneratedProgram program_;
  std::array<std::vector<std::string>, kTypes.size()> variables_;
  int cursors_ = 0;
};

void Writer::declare_section() {
  line("EXEC SQL BEGIN DECLARE SECTION;");
  for (int n = 0; n < kHostVariables; ++n) {
    const TypeRow& row = kTypes[static_cast<std::size_t>(n) % kTypes.size()];
    std::string name = "h" + std::to_string(n);
    line(std::string(row.declaration) + name + std::string(row.suffix));
    variables_[static_cast<std::size_t>(row.type)].push_back(std::move(name));
  }
  line("EXEC SQL END DECLARE SECTION;");
}

void Writer::host_line() {
  switch (pick(6)) {
    case 0: line("    k = k * 31 + " + var(HostType::integer) + ";"); break;
    case 1: line("    if (k > 100000) k -= 99991;"); break;
    case 2: line("    " + var(HostType::real) + " = " + var(HostType::real) + " * 0.5 + k;"); break;
    case 3: line("    /* step " + std::to_string(program_.lines) + " */"); break;
    case 4: line("    snprintf(" + var(HostType::text) + ", 33, \"v%d\", k);"); break;
    default: line("    k += (int)" + var(HostType::small) + ";"); break;
  }
}

int Writer::block() {
  const int start = program_.lines;
  const int before = program_.statements;
  int roll = pick(100);
  Kind kind = kKinds.back().kind;
  for (const KindRow& row : kKinds) {
    if (roll < row.weight) {
      kind = row.kind;
      break;
    }
    roll -= row.weight;
  }
  const std::string from = " FROM " + table() + " WHERE " + column();
  switch (kind) {
    case Kind::singleton:
      statement("SELECT " + column() + ", " + column() + " INTO :" + var(HostType::integer) + ", :" +
                var(HostType::text) + ":" + var(HostType::indicator) + from + " = :" + value());
      break;
    case Kind::loop: {
      // esql's SELECT loop; ecpg has none, so its program reads the same rows
      // through a cursor, in the same four lines.
      const std::string columns = column() + ", " + column();
      const std::string into = ":" + var(HostType::integer) + ", :" + var(HostType::text);
      const std::string where = from + " > :" + value();
      if (dialect_ == Dialect::esql) {
        statement("SELECT " + columns + " INTO " + into + where);
        line("    EXEC SQL BEGIN;");
        host_line();
        line("    EXEC SQL END;");
      } else {
        const std::string name = "l" + std::to_string(cursors_++);
        line("    EXEC SQL DECLARE " + name + " CURSOR FOR SELECT " + columns + where + "; EXEC SQL OPEN " +
             name + ";");
        ++program_.statements;
        line("    for (;;) { EXEC SQL FETCH " + name + " INTO " + into + "; if (sqlca.sqlcode != 0) break;");
        host_line();
        line("    } EXEC SQL CLOSE " + name + ";");
      }
      break;
    }
    case Kind::insert:
      statement("INSERT INTO " + table() + " (" + column() + ", " + column() + ", " + column() + ") VALUES (:" +
                value() + ", :" + value() + ", " + std::to_string(pick(1000)) + ")");
      break;
    case Kind::update:
      statement("UPDATE " + table() + " SET " + column() + " = :" + value() + ", " + column() + " = " +
                column() + " + 1 WHERE " + column() + " = :" + value());
      break;
    case Kind::remove:
      statement("DELETE" + from + " = :" + value());
      break;
    case Kind::cursor: {
      const std::string name = "c" + std::to_string(cursors_++);
      statement("DECLARE " + name + " CURSOR FOR SELECT " + column() + from + " = :" + value());
      statement("OPEN " + name);
      statement("FETCH " + name + " INTO :" + var(HostType::integer));
      statement("CLOSE " + name);
      break;
    }
    case Kind::commit:
      statement("COMMIT");
      break;
    case Kind::whenever:
      statement("WHENEVER " + std::string(kWhenever[static_cast<std::size_t>(pick(static_cast<int>(kWhenever.size())))]));
      break;
  }
  const int statements = program_.statements - before;
  const int host = std::max(1, kLinesPerStatement * statements - (program_.lines - start) + pick(5) - 2);
  for (int n = 0; n < host; ++n) host_line();
  return program_.lines - start;
}

GeneratedProgram Writer::run(int lines) {
  line("#include <stdio.h>");
  line(dialect_ == Dialect::esql ? "EXEC SQL INCLUDE SQLCA;" : "EXEC SQL INCLUDE sqlca;");
  declare_section();
  // The program ends with main (4 lines); a function needs room for its
  // head (3 lines), a block of at most 40 and its tail (2 lines).
  constexpr int kTail = 4;
  constexpr int kRoom = 3 + 40 + 2;
  int function = 0;
  while (program_.lines + kRoom + kTail <= lines) {
    line("");
    line("int f" + std::to_string(function++) + "(int k)");
    line("{");
    int body = 0;
    while (body < kFunctionLines && program_.lines + 40 + 2 + kTail <= lines) body += block();
    line("    return k;");
    line("}");
  }
  // Fill to the exact count: host code in one last function, or blank lines
  // when too few remain for one.
  const int filler = lines - program_.lines - kTail;
  if (filler >= 5) {
    line("");
    line("int f" + std::to_string(function) + "(int k)");
    line("{");
    for (int n = 0; n < filler - 5; ++n) host_line();
    line("    return k;");
    line("}");
  } else {
    for (int n = 0; n < filler; ++n) line("");
  }
  line("int main(void)");
  line("{");
  line("    return f0(0) == 0 ? 0 : 0;");
  line("}");
  return std::move(program_);
}

}  // namespace

GeneratedProgram generate_program(Dialect dialect, int lines, std::uint32_t seed) {
  return Writer(dialect, seed).run(lines);
}

}  // namespace bench
