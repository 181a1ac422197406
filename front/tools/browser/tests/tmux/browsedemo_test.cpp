// browsedemo in a real terminal (tmux), tried as a new user would.
#include <gtest/gtest.h>

#include "tmux_session.h"

namespace {

TEST(Browsedemo, Placeholder) {}

}  // namespace
