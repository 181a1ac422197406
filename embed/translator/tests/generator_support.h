/* Host variables and argument pushes shared by the code-generator tests:
 * symbols for the variables the call rows name, and the reading of a
 * row's push list. */
#ifndef EMBED_TRANSLATOR_TESTS_GENERATOR_SUPPORT_H
#define EMBED_TRANSLATOR_TESTS_GENERATOR_SUPPORT_H

#include <string>

#include "codegen/arguments.h"

namespace esqltest {

/* A symbol of host type `btype` and size, with a dimension text or none. */
SYM *variable(const char *name, int btype, int size, const char *dims = nullptr,
              uint16_t flags = SY_VARIABLE);

/* Pushes the arguments of a "|"-separated list (I, S, R or V and a value). */
void push_all(const std::string &pushes);

}  // namespace esqltest

#endif
