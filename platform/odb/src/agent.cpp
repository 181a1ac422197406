/* The session agent and the server-application query of the stand-in,
 * both answering with what the test set. */
#include <odb/odbagent.h>
#include <odb/sysctl.h>

#include "database.h"

extern "C" int Odb_Session_Init(void)
{
    return odb::settings().session_agent_failure;
}

extern "C" int IsServerApplication(void)
{
    return odb::settings().server_application;
}
