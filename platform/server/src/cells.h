// The cells of the rows the computed catalogs make.
#ifndef DBSERVER_CELLS_H
#define DBSERVER_CELLS_H

#include <cstdint>
#include <string_view>

#include "result.h"

namespace dbserver {

inline Cell text_cell(std::string_view text)
{
    Cell cell;
    cell.kind = Cell::Kind::text;
    cell.bytes.assign(text);
    return cell;
}

inline Cell integer_cell(int64_t value)
{
    Cell cell;
    cell.kind = Cell::Kind::integer;
    cell.integer = value;
    return cell;
}

}  // namespace dbserver

#endif
