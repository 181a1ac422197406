// Computations SQLite would get wrong on dates, money and decimals: it
// would take their stored form for a number or a text. A statement that
// applies an arithmetic, bit, concatenation or pattern operator, a CAST or
// a numeric, string or date function to a column of one of those types is
// refused, naming the operator. The columns are the ones the statement reads (as the
// authorizer reports them); an operator counts when one of their names
// stands right next to it in the text.
#ifndef DBSERVER_COMPUTATIONS_H
#define DBSERVER_COMPUTATIONS_H

#include <string>
#include <string_view>
#include <vector>

#include "codec.h"

namespace dbserver {

// `columns`: the names (lower case) of the date, money and decimal columns
// the statement reads. False with the error (DBS_ERR_NOT_SUPPORTED) for a
// computation on one of them.
bool computations_allowed(std::string_view text, const std::vector<std::string> &columns,
                          ErrorElement &error);

}  // namespace dbserver

#endif
