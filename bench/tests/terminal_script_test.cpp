// Tests of the terminal benchmark's workload: the script of edits is the
// same for a seed and holds every kind of step; and the two peers, run on
// it, send bytes that an independent emulator shows as the same screen
// after every edit, text and attributes, so that the benchmark's counts
// compare the same work.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "screen_oracle.h"
#include "terminal_script.h"

namespace {

// Holds the generator to its reader, then holds the two peers to each other. Generated scripts
// pass through a temporary stream into a string, which can be compared, parsed again or written to
// disk for the peers. The screen test runs the zr program first because it writes the offsets file
// that the ncurses program then reads. Their outputs are cut at the recorded offsets, and the
// pieces are fed in step to two emulators whose cells must agree before the next edit is taken.
std::string script_of(unsigned seed, int *edits = nullptr) {
  FILE* file = std::tmpfile();
  const int count = ts_generate(seed, file);
  if (edits != nullptr) *edits = count;
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

TEST(TerminalScript, ASeedGivesOneScriptOfEveryKindOfStep) {
  int edits = 0;
  const std::string script = script_of(71, &edits);
  EXPECT_EQ(script, script_of(71));
  EXPECT_NE(script, script_of(72));
  EXPECT_GE(edits, 2000);
  EXPECT_LT(edits, 2100);

  FILE* file = std::tmpfile();
  std::fputs(script.c_str(), file);
  std::rewind(file);
  // Indexed by the result of ts_group, so a group the generator stopped producing stays at zero
  // and fails the last loop.
  std::array<int, TS_GROUPS> by_group{};
  TS_EDIT edit;
  int read = 0;
  int result;
  while ((result = ts_read(file, &edit)) == 1) {
    ++by_group[static_cast<std::size_t>(ts_group(edit.kind))];
    ++read;
    if (edit.kind == TS_MESSAGE) {
      // At most 78 characters pass, which keeps the text within the message line, the bottom row
      // less its last cell.
      EXPECT_LT(std::string(edit.text).size(), 79u);
    }
  }
  std::fclose(file);
  // ts_read gives 1 for an edit; the peers take a negative result as a malformed line, so 0 here
  // means the script was read cleanly to its end.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(read, edits);
  for (std::size_t group = 0; group < TS_GROUPS; ++group)
    EXPECT_GT(by_group[group], 0) << ts_group_names[group];
}

// A peer's run: every byte it sent and where each edit's refresh ended.
struct PeerRun {
  std::string bytes;
  long start = 0;
  // Positions from the start of bytes, not sizes. With start 100 and ends 130, 130, 150, the
  // second edit sent nothing and the third sent 20 bytes.
  std::vector<long> ends;
};

PeerRun read_run(const std::string& output, const std::string& steps) {
  PeerRun run;
  std::ifstream in(output, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  run.bytes = bytes.str();
  std::ifstream marks(steps);
  std::string kind;
  long end = 0;
  // The first line's "=" lands in kind and is dropped, as are the edit letters after it; the
  // numbers alone are kept.
  marks >> kind >> run.start;
  while (marks >> kind >> end) run.ends.push_back(end);
  return run;
}

// The differences between two emulators' screens, empty when none.
std::string differences(const ScreenOracle& ours, const ScreenOracle& theirs) {
  std::string found;
  for (int row = 0; row < TS_LINES; ++row)
    for (int column = 0; column < TS_COLUMNS; ++column) {
      const ScreenOracle::Cell a = ours.cell(row, column);
      const ScreenOracle::Cell b = theirs.cell(row, column);
      // line_drawing is compared too, since a plain letter q and a horizontal line can share the
      // same character code.
      if (a.character != b.character || a.bold != b.bold || a.underline != b.underline ||
          a.blink != b.blink || a.reverse != b.reverse || a.line_drawing != b.line_drawing)
        found += "cell " + std::to_string(row) + "," + std::to_string(column) + ": '" +
                 std::string(1, a.character) + "' against '" + std::string(1, b.character) + "'\n";
    }
  return found;
}

TEST(TerminalScript, BothPeersShowTheSameScreenAfterEveryEdit) {
  // A writable array, because mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/zrterminalscript.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string directory = pattern;
  const std::string script = directory + "/script";
  {
    // The inner block closes the stream, so the script is flushed to disk before a child opens it.
    std::ofstream out(script);
    out << script_of(71);
  }
  for (const auto& [program, side] : {std::pair{TERMINAL_SCRIPT_ZR, "zr"},
                                      std::pair{TERMINAL_SCRIPT_NCURSES, "ncurses"}}) {
    const std::string base = directory + "/" + side;
    const bench::ChildResult result = bench::run_child(
        {program, script, base + ".out", base + ".steps", directory + "/offsets"}, directory, base + ".log");
    ASSERT_EQ(result.status, 0) << side << ": " << result.failure << "\n" << bench::file_tail(base + ".log");
  }
  const PeerRun zr = read_run(directory + "/zr.out", directory + "/zr.steps");
  const PeerRun ncurses = read_run(directory + "/ncurses.out", directory + "/ncurses.steps");
  // The loop below indexes both lists with one step number, so their lengths must match first.
  ASSERT_EQ(zr.ends.size(), ncurses.ends.size());
  ASSERT_GE(zr.ends.size(), 2000u);

  ScreenOracle ours(TS_LINES, TS_COLUMNS);
  ScreenOracle theirs(TS_LINES, TS_COLUMNS);
  ours.feed(std::string_view(zr.bytes).substr(0, static_cast<std::size_t>(zr.start)));
  theirs.feed(std::string_view(ncurses.bytes).substr(0, static_cast<std::size_t>(ncurses.start)));
  long zr_at = zr.start;
  long ncurses_at = ncurses.start;
  for (std::size_t step = 0; step < zr.ends.size(); ++step) {
    ours.feed(std::string_view(zr.bytes).substr(static_cast<std::size_t>(zr_at),
                                                static_cast<std::size_t>(zr.ends[step] - zr_at)));
    theirs.feed(std::string_view(ncurses.bytes)
                    .substr(static_cast<std::size_t>(ncurses_at),
                            static_cast<std::size_t>(ncurses.ends[step] - ncurses_at)));
    zr_at = zr.ends[step];
    ncurses_at = ncurses.ends[step];
    const std::string found = differences(ours, theirs);
    // Stops at the first differing edit, since the emulators keep their state and later screens
    // would repeat the difference.
    ASSERT_EQ(found, "") << "after edit " << step + 1 << "\n" << ours.screen() << "against\n" << theirs.screen();
    if (step + 1 == 30) {
      // The form painted.
      EXPECT_NE(ours.screen().find("ORDER ENTRY"), std::string::npos);
      EXPECT_NE(ours.screen().find("  tqqq"), std::string::npos);
    }
  }
  // Two screens left blank would agree after each edit, so the last one must hold more than bare
  // line ends.
  EXPECT_NE(ours.screen(), std::string(TS_LINES, '\n'));
  std::filesystem::remove_all(directory);
}

}  // namespace
