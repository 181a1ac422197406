// The Encoding class: an object that holds one encoded-object text and the
// id of the object it encodes. It stores the text in zr_encodings, cut
// into pieces as wide as the column (sequence 0, 1, 2, ...) in a
// front-end transaction of its own, fetches it back by joining the pieces
// as they are, deletes its rows, and reads or writes the text as a file.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <portlayer/lo.h>
#include <portlayer/sifile.h>

#include "base/run_time_calls.h"
#include "catalog/catalog_statements.h"
#include "catalog/objects/object_statements.h"
#include "catalog/objects/objects.h"
#include "embed_host_values.h"

namespace {

using namespace fe::objects;

constexpr RepeatQuery kInsertPiece{"ooencode1", 28590, 3223};
constexpr RepeatQuery kFetchPieces{"ooencode2", 28591, 16054};
constexpr const char *kEncodings = "zr_encodings";
constexpr int32_t kCountSize = 2;             // the count before a varchar's characters
constexpr int32_t kLongestPiece = 32767;      // what a varchar's count can hold
constexpr int32_t kReadChunk = 8192;

OO_ENCODING *as_encoding(OO_OBJECT *record)
{
    return record != nullptr && kind_of(record->class_id, OO_ENCODING_CLASS) ? reinterpret_cast<OO_ENCODING *>(record)
                                                                            : nullptr;
}

// Deletes the encoding's rows: the statement's error number.
int32_t delete_rows(const OO_ENCODING &encoding)
{
    const fe::catalog::CatalogWriteScope writing;
    run_sql({{"delete from zr_encodings where encode_object=", integer_value(encoding.encode_object)}},
            Ending::no_rows);
    return zrooInqResult("Delete", kEncodings);
}

// Inserts the text in pieces of `size` characters, the stored rows
// deleted first when there are any: true when every statement succeeded.
bool store_pieces(const OO_ENCODING &encoding, int32_t size)
{
    const fe::catalog::CatalogWriteScope writing;
    if ((encoding.header.flags & OO_ROW) != 0 && delete_rows(encoding) != 0)
        return false;
    const std::string_view text = encoding.encode_estring != nullptr ? encoding.encode_estring : "";
    std::size_t at = 0;
    for (int32_t sequence = 0;; ++sequence) {
        const std::string piece(text.substr(at, static_cast<std::size_t>(size)));
        run_repeat(kInsertPiece,
                   {{"insert into zr_encodings(object_id, encode_object, encode_sequence, encode_estring)values(0, ",
                     integer_value(encoding.encode_object)},
                    {", ", integer_value(sequence)},
                    {", ", string_value(piece.c_str())},
                    {")"}},
                   Ending::no_rows);
        if (zrooInqResult("Insert", kEncodings) != 0)
            return false;
        at += piece.size();
        if (at >= text.size())
            return true;
    }
}

// The location of a file name; false for a name that is none.
bool location_of(const char *name, LOCATION &location)
{
    return name != nullptr && LOfroms(LO_PATH_FILE, name, &location) == 0;
}

}  // namespace

extern "C" {

// "init" and "initDb": a1 the encoded object's id, a2 not 0 when its rows
// exist, a3 the text (kept as a copy).
OO_METHOD_ROUTINE(ENinit)
{
    OO_ENCODING *encoding = as_encoding(self);
    if (encoding == nullptr)
        return 0;
    const auto object_id = static_cast<int32_t>(a1);
    const std::string name = "encoded<" + std::to_string(object_id) + ">";
    char *kept = zrooStrAlloc(self, name.c_str());
    send_super(self, _zrOOinit, kept, 0, _zrOOempty, 1, kept, 0, 0, 0);
    self->flags |= OO_PERSISTENT;
    if (a2 != 0)
        self->flags |= OO_ROW;
    else
        self->flags &= ~OO_ROW;
    self->class_id = OO_ENCODING_CLASS;
    encoding->encode_object = object_id;
    encoding->encode_estring = zrooStrAlloc(self, pointer<const char>(a3));
    return self->id;
}

OO_METHOD_ROUTINE(ENflush)
{
    OO_ENCODING *encoding = as_encoding(self);
    if (encoding == nullptr)
        return 0;
    const int32_t size = ZROOencodedSize();
    if (size < 1 || !fe::run_time_loaded())
        return 0;
    const bool began = ZRUIinXaction() == 0;
    if (began)
        ZRUIbeginXaction();
    if (!store_pieces(*encoding, size)) {
        if (began)
            ZRUIabortXaction();
        return 0;
    }
    if (began)
        ZRUIendXaction();
    self->flags |= OO_ROW;
    return self->id;
}

// "fetch": the text from its pieces, joined as they were stored.
OO_METHOD_ROUTINE(ENfetch)
{
    OO_ENCODING *encoding = as_encoding(self);
    if (encoding == nullptr || !fe::run_time_loaded())
        return 0;
    std::string text;
    std::vector<char> piece(kCountSize + kLongestPiece);
    run_repeat(kFetchPieces,
               {{"select encode_sequence, encode_estring from zr_encodings where encode_object=",
                 integer_value(encoding->encode_object)},
                {"order by encode_sequence"}},
               Ending::rows);
    while (ZRnextget() != 0) {
        int32_t sequence = 0;
        get_integer(sequence);
        std::memset(piece.data(), 0, kCountSize);
        if (ZRgetdomio(nullptr, 1, ZR_HT_VARCHAR, static_cast<int>(piece.size()), piece.data()) == 0)
            continue;
        uint16_t count = 0;
        std::memcpy(&count, piece.data(), sizeof count);
        if (count <= kLongestPiece)
            text.append(piece.data() + kCountSize, count);
    }
    ZRflush(nullptr, 0);
    if (zrooInqResult("Retrieve", kEncodings) != 0)
        return 0;
    encoding->encode_estring = zrooStrAlloc(self, text.c_str());
    self->flags |= OO_ROW | OO_PERSISTENT;
    return self->id;
}

// "destroy": the rows, when there are any; the row bit stays as it was.
OO_METHOD_ROUTINE(ENdestroy)
{
    OO_ENCODING *encoding = as_encoding(self);
    if (encoding == nullptr)
        return 0;
    if ((self->flags & OO_ROW) != 0 && fe::run_time_loaded())
        delete_rows(*encoding);
    return self->id;
}

// "readfile" (a class method): a1 the file name. A new Encoding of the
// whole file, not yet stored; 0 when the file cannot be read.
OO_METHOD_ROUTINE(ENreadfile)
{
    LOCATION location;
    FILE *file = nullptr;
    if (!location_of(pointer<const char>(a1), location) || SIfopen(&location, "r", SI_TXT, 0, &file) != 0)
        return 0;
    std::string text;
    std::vector<char> chunk(kReadChunk);
    int32_t read = 0;
    while (SIread(file, kReadChunk, &read, chunk.data()) == 0 && read > 0)
        text.append(chunk.data(), static_cast<std::size_t>(read));
    SIclose(file);
    const auto id = static_cast<int32_t>(send_self(self, zrOOnew, OO_NEW_TEMPORARY, 0, 0, text.c_str()));
    OO_OBJECT *record = id != 0 ? OOp(id) : nullptr;
    if (record == nullptr)
        return 0;
    record->flags = (record->flags & ~OO_ROW) | OO_PERSISTENT;
    return id;
}

// "writefile": a1 the file name. The text and a newline: the write's
// status, or the open's when the file cannot be opened.
OO_METHOD_ROUTINE(ENwritefile)
{
    OO_ENCODING *encoding = as_encoding(self);
    if (encoding == nullptr)
        return 0;
    LOCATION location;
    if (!location_of(pointer<const char>(a1), location))
        return SI_CANT_OPEN_FILE;
    FILE *file = nullptr;
    if (const int32_t opened = SIfopen(&location, "w", SI_TXT, 0, &file); opened != 0)
        return opened;
    std::string text = encoding->encode_estring != nullptr ? encoding->encode_estring : "";
    text += '\n';
    int32_t written = 0;
    const int32_t status = SIwrite(static_cast<int32_t>(text.size()), text.data(), &written, file);
    const int32_t closed = SIclose(file);
    return status != 0 ? status : closed;
}

int32_t ZROOencodedSize(void)
{
    static int32_t width = 0;
    if (width != 0 || !fe::run_time_loaded())
        return width;
    width = fe::catalog::described_width("zroo_size", "select encode_estring from zr_encodings");
    return width;
}

}  // extern "C"
