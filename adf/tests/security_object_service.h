// A security-object service for the tests, standing in for the server's: a
// table of ids and their labels; find fills in the half an object lacks, raw
// compare and collate answer through the SL label model, and read access is
// granted to labels whose level is at most `read_level` (else refused with
// status 4). It can fail every request with a status, answer an outcome out
// of range, and records every request it is asked.
#ifndef ADF_TESTS_SECURITY_OBJECT_SERVICE_H
#define ADF_TESTS_SECURITY_OBJECT_SERVICE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "adf.h"
#include "adf_security.h"
#include <portlayer/sl.h>

using Label = std::array<unsigned char, ADF_SECLABEL_LENGTH>;
using Id = std::array<unsigned char, ADF_SECID_LENGTH>;

// A label of `level` with the given compartments, in the SL model's layout.
inline Label make_label(int level, std::initializer_list<int> compartments = {})
{
    Label bytes{};
    bytes[0] = static_cast<unsigned char>(level);
    for (int c : compartments)
        bytes[16 - c / 8] |= static_cast<unsigned char>(1u << (c % 8));
    return bytes;
}

inline Label top_label()
{
    Label bytes;
    bytes.fill(0xFF);
    return bytes;
}

inline Id make_id(unsigned char n)
{
    Id id{};
    id[0] = n;
    id[7] = 0x5A;
    return id;
}

class SecurityObjectService {
public:
    // What one request carried.
    struct Request {
        int32_t code;
        int32_t length;              // the block's length word
        int16_t type;
        std::string tag;
        int32_t find;
        bool has_second;
        ADF_SEC_OBJECT first;
        ADF_SEC_OBJECT second;
    };

    struct Entry {
        Id id;
        Label label;
    };

    std::vector<Entry> table;
    int32_t fail_status = 0;        // nonzero: every request answers it
    int32_t forced_outcome = 0;     // nonzero: compares and collates answer it
    int read_level = 254;
    std::vector<Request> requests;

    SecurityObjectService() { current() = this; }
    ~SecurityObjectService() { current() = nullptr; }
    SecurityObjectService(const SecurityObjectService &) = delete;
    SecurityObjectService &operator=(const SecurityObjectService &) = delete;

    DB_STATUS install(ADF_CB *cb)
    {
        return adg_add_fexi(cb, ADF_SOP_SLOT,
                            reinterpret_cast<ADF_FEXI_FUNC>(
                                reinterpret_cast<void (*)()>(&SecurityObjectService::routine)));
    }

    int32_t count(int32_t code) const
    {
        return static_cast<int32_t>(std::count_if(requests.begin(), requests.end(),
                                                  [code](const Request &r) { return r.code == code; }));
    }

private:
    static SecurityObjectService *&current()
    {
        static SecurityObjectService *service = nullptr;
        return service;
    }

    static DB_STATUS routine(int32_t code, ADF_SOP_REQUEST *block)
    {
        return current()->answer(code, *block);
    }

    const Entry *by_id(const unsigned char *id) const
    {
        for (const Entry &e : table)
            if (std::memcmp(e.id.data(), id, e.id.size()) == 0)
                return &e;
        return nullptr;
    }

    const Entry *by_label(const unsigned char *label) const
    {
        for (const Entry &e : table)
            if (std::memcmp(e.label.data(), label, e.label.size()) == 0)
                return &e;
        return nullptr;
    }

    // The label of an object, or false when its id is not in the table.
    bool label_of(const ADF_SEC_OBJECT &object, Label *label) const
    {
        if (object.so_kind == ADF_SOP_BY_LABEL) {
            std::memcpy(label->data(), object.so_label, label->size());
            return true;
        }
        const Entry *e = by_id(object.so_id);
        if (e == nullptr)
            return false;
        *label = e->label;
        return true;
    }

    static constexpr DB_STATUS kNotFound = 0x2001;

    DB_STATUS answer(int32_t code, ADF_SOP_REQUEST &block)
    {
        Request r{code, block.sop_length, block.sop_type, std::string(block.sop_tag, 4),
                  block.sop_find, block.sop_second != nullptr, *block.sop_first, {}};
        if (block.sop_second != nullptr)
            r.second = *block.sop_second;
        requests.push_back(r);
        if (fail_status != 0)
            return fail_status;
        ADF_SEC_OBJECT &first = *block.sop_first;
        Label a{}, b{};
        switch (code) {
        case ADF_SOP_FIND:
            if (first.so_kind == ADF_SOP_BY_LABEL) {
                const Entry *e = by_label(first.so_label);
                if (e == nullptr)
                    return kNotFound;
                std::memcpy(first.so_id, e->id.data(), e->id.size());
            } else {
                const Entry *e = by_id(first.so_id);
                if (e == nullptr)
                    return kNotFound;
                std::memcpy(first.so_label, e->label.data(), e->label.size());
            }
            return E_DB_OK;
        case ADF_SOP_RAWCMP:
        case ADF_SOP_COLLATE:
            if (!label_of(first, &a) || !label_of(*block.sop_second, &b))
                return kNotFound;
            block.sop_outcome = forced_outcome != 0 ? forced_outcome : outcome(code, a, b);
            return E_DB_OK;
        case ADF_SOP_MAC_READ:
            if (!label_of(first, &a))
                return kNotFound;
            return a[0] <= read_level ? E_DB_OK : ADF_SOP_REFUSED;
        default:
            return kNotFound;
        }
    }

    static int32_t outcome(int32_t code, const Label &a, const Label &b)
    {
        if (code == ADF_SOP_COLLATE) {
            switch (SLcollate(a.data(), b.data())) {
            case SL_AFTER: return ADF_SOP_AFTER;
            case SL_EQUAL: return ADF_SOP_EQUAL;
            default: return ADF_SOP_BEFORE;
            }
        }
        switch (SLcompare(a.data(), b.data())) {
        case SL_DOMINATES: return ADF_SOP_ABOVE;
        case SL_EQUAL: return ADF_SOP_SAME;
        case SL_DOMINATED: return ADF_SOP_BELOW;
        default: return ADF_SOP_INCOMPARABLE;
        }
    }
};

#endif
