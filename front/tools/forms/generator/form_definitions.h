// Form definitions: the tools' compiled forms kept as plain text, one form
// a file, and the frames the build makes of them for the form file. The
// format is line by line; words are separated by blanks, a double-quoted
// run is one word (quotes removed; \" and \\ stand for " and \), and "#"
// outside quotes starts a comment:
//
//   form NAME [flags N]              the form; first, once
//   size COLUMNS LINES               the least size of the form
//   trim LINE COLUMN "TEXT" [flags N]
//   box TOP LEFT BOTTOM RIGHT [flags N]
//   field NAME OPTIONS...            a simple field
//   table NAME at LINE COLUMN rows N [notitles] [nolines] [flags N]
//   column NAME OPTIONS...           a column of the table above it
//
// The options of a field or column: type TYPE (required: a type text such
// as c20, varchar(40), i4, f8, date, decimal(10,2)); null (nullable);
// format FORMAT (else the type's default); title "TEXT"; for a field
// at LINE COLUMN (its title, default 0 0) and data LINE COLUMN (default:
// after the title on its line); flags N and flags2 N (added to the flag
// words); default "TEXT"; check "CHECK" and message "TEXT". The format
// gives the field's display width and lines.
#ifndef FRONT_TOOLS_FORMS_GENERATOR_FORM_DEFINITIONS_H
#define FRONT_TOOLS_FORMS_GENERATOR_FORM_DEFINITIONS_H

#include <string>

#include "fe_forms.h"

namespace form_definitions {

// The frame that the definition in `text` describes (`path` names it in
// errors), built under the current memory tag; null with `error` set to
// "path:line: what is wrong" when the definition is wrong.
FRAME *build_form(const std::string &path, const std::string &text, std::string &error);

}  // namespace form_definitions

#endif
