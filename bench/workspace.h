// A temporary directory holding one generated program in both dialects and
// the two translators' runs on it; removed with the object. The benchmark
// and its tests share it so that they measure the same thing.
#pragma once

#include <string>

#include "child_process.h"

namespace bench {

class Workspace {
 public:
  // Generates the program of `lines` lines in both dialects (not timed by
  // the callers: they build a workspace before measuring).
  explicit Workspace(int lines);
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  int lines() const { return lines_; }
  int statements() const { return statements_; }
  const std::string& directory() const { return root_; }

  ChildResult run_esql() const;  // esql -q prog.sc in <root>/esql
  ChildResult run_ecpg() const;  // ecpg -o prog.c prog.pgc in <root>/ecpg
  std::string esql_log() const { return root_ + "/esql.log"; }
  std::string ecpg_log() const { return root_ + "/ecpg.log"; }

 private:
  std::string root_;
  int lines_ = 0;
  int statements_ = 0;
};

// Sets ZR_INSTALLATION to the build's installation root unless the caller's
// environment names one, so that esql finds its message files.
void default_installation();

}  // namespace bench
