// The buffer in which the front end builds its savepoint statements.
#include "fe_catalog.h"

extern "C" {

char stmt_buffer[UI_STATEMENT_BUFFER_SIZE] = "";

}
