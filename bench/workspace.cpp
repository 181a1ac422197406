// The benchmark's workspace: generation into a fresh temporary directory,
// one subdirectory per translator so that their outputs never meet.
#include "workspace.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "program_generator.h"

namespace bench {

namespace {

// Lays out a directory holding the same program in both dialects and runs either translator on it.
// The constructor does all the generating and writing, so a run costs just the child process.
// Failures while building are thrown as exceptions, whereas a translator's failure comes back in
// its ChildResult.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  // Flushing here brings a write error to light while it can still be thrown; the stream's
  // destructor would swallow it.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

Workspace::Workspace(int lines) {
  const std::filesystem::path base = std::filesystem::temp_directory_path() / "translate_bench.XXXXXX";
  std::string pattern = base.string();
  // mkdtemp edits its argument and needs a terminating zero, hence the mutable copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
  root_ = name.data();
  std::filesystem::create_directory(root_ + "/esql");
  std::filesystem::create_directory(root_ + "/ecpg");

  const GeneratedProgram esql = generate_program(Dialect::esql, lines);
  const GeneratedProgram ecpg = generate_program(Dialect::ecpg, lines);
  // Speeds are reported per line from one shared count, so unequal lengths would skew the ratio.
  if (esql.lines != ecpg.lines) throw std::runtime_error("the two dialects differ in length");
  write_file(root_ + "/esql/prog.sc", esql.text);
  write_file(root_ + "/ecpg/prog.pgc", ecpg.text);
  lines_ = esql.lines;
  statements_ = esql.statements;
}

Workspace::~Workspace() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

ChildResult Workspace::run_esql() const {
  return run_child({ESQL_PROGRAM, "-q", "prog.sc"}, root_ + "/esql", esql_log());
}

ChildResult Workspace::run_ecpg() const {
  return run_child({ECPG_PROGRAM, "-o", "prog.c", "prog.pgc"}, root_ + "/ecpg", ecpg_log());
}

// The final 0 leaves a ZR_INSTALLATION already in the environment untouched.
void default_installation() { setenv("ZR_INSTALLATION", INSTALLATION_ROOT, 0); }

}  // namespace bench
