// The command line of dbserver:
//   dbserver --data DIR [--listen 127.0.0.1:PORT | --listen PATH]
//            (--users FILE | --trust) [--create-databases] [--log FILE]
//            [--handshake-timeout MS] [--lock-timeout MS] [--test-hooks]
//   dbserver --data DIR --init-database NAME [--catalog-profile product|gateway]
//            [--dba USER]
//   dbserver --hash-password
#ifndef DBSERVER_OPTIONS_H
#define DBSERVER_OPTIONS_H

#include <string>

#include <dbserver/dbserver.h>

#include "catalogs.h"

namespace dbserver {

struct Options {
    bool hash_password = false;
    std::string data_directory;
    std::string listen_on;   // empty: the loopback at a free port
    std::string users_file;
    bool trust = false;
    bool create_databases = false;
    std::string log_file;
    int handshake_timeout_ms = DBS_HANDSHAKE_MS;
    int lock_timeout_ms = DBS_LOCK_TIMEOUT_MS;
    bool test_hooks = false;
    std::string init_database;   // the database to make, instead of serving
    CatalogProfile catalog_profile = CatalogProfile::product;
    std::string dba;             // empty: the login name of the process
};

// Parses the arguments; false with the reason in `error`.
bool parse_options(int argc, char **argv, Options &options, std::string &error);

extern const char usage_text[];

}  // namespace dbserver

#endif
