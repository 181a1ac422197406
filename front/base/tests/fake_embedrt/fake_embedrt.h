/* A stand-in for the four routines of the embedded run time that the front
 * end's base utilities call: each call is recorded, and the answers come
 * from a script the test sets. Test programs that link this object library
 * get these definitions for libformsrt's weak references. */
#ifndef FRONT_BASE_TESTS_FAKE_EMBEDRT_H
#define FRONT_BASE_TESTS_FAKE_EMBEDRT_H

#include <string>
#include <vector>

namespace fake_embedrt {

/* The calls in order: "ZRsqInit(null)", "ZRsqExImmed(<text>)",
 * "ZRsyncup(null, 0)", "ZRLQisInqSqlio(item 60, type 30, length 4)". */
std::vector<std::string> &calls();

/* The scripted answers: the value item 60 yields and ZRsyncup's result. */
void set_answers(int different_architecture, int syncup_result);

/* Forgets the calls and puts the answers back to 0. */
void reset();

}  // namespace fake_embedrt

#endif
