/* A stand-in for the routines of the embedded run time that the front end
 * calls through weak references: each call is recorded, and the answers
 * come from a script the test sets. Test programs that link this object
 * library get these definitions for libformsrt's weak references. */
#ifndef FRONT_BASE_TESTS_FAKE_EMBEDRT_H
#define FRONT_BASE_TESTS_FAKE_EMBEDRT_H

#include <string>
#include <vector>

namespace fake_embedrt {

/* The calls in order: "ZRsqInit(null)", "ZRsqExImmed(<text>)",
 * "ZRsyncup(null, 0)", "ZRLQisInqSqlio(item 60, type 30, length 4)",
 * "ZRLQfrserror(<number>)", "ZRlang(<language>)", "ZRxact(<code>)",
 * "ZRbreak()", "ZRLQesEvStat(<mode>, <wait>)". */
std::vector<std::string> &calls();

/* The scripted answers: the value item 60 yields and ZRsyncup's result. */
void set_answers(int different_architecture, int syncup_result);

/* What item 73 (a transaction is open) yields. */
void set_transaction_open(int open);

/* What item 74 (the name of the waiting database event) yields. */
void set_event_name(const std::string &name);

/* Whether the application's error function takes the errors offered by
 * ZRLQfrserror (which then answers 0) or none is installed (the number). */
void set_error_function_takes(bool takes);

/* Forgets the calls and puts every answer back: 0, no transaction, no
 * event, no error function, host language 0. */
void reset();

}  // namespace fake_embedrt

#endif
