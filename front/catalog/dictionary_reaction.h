// What the session openers do with the dictionary check's answer: a
// database administrator at a terminal may run the installer "upgradefe"
// on the spot; everyone else is told why the session is refused. Private
// to libformsrt; callers check fe::run_time_loaded() first.
#ifndef FRONT_CATALOG_DICTIONARY_REACTION_H
#define FRONT_CATALOG_DICTIONARY_REACTION_H

#include <cstdint>

// The reaction to a check's non-zero answer `status` for the client at the
// version on the database: 0 when the installer was run and the session
// may go on, else 1 after the message that says why (E_UI0028 to E_UI002C,
// E_UI0036).
int32_t FEdictresult(int32_t status, const char *database, const char *client, int32_t version);

// Asks the DBA whether to upgrade now: 1 for yes. Off a terminal (standard
// input or output) E_UI0029 is reported and the answer is no.
int32_t FEaskupgrade(const char *database, const char *client);

// Runs "upgradefe" from the installation's bin directory and waits for it:
// 0 when it ran, 1 when it could not be started; any other outcome is the
// fatal E_UI0017.
int32_t FErunupgrade(const char *client, int32_t version, const char *database);

#endif
