// CTestMessage: builds DNS messages byte by byte for the tests of the decoder, the framing and
// the engine. Not part of the program.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

class CTestMessage {
public:
    CTestMessage& Header(std::uint16_t id, std::uint8_t flags1, std::uint8_t flags2,
                         std::uint16_t qd, std::uint16_t an, std::uint16_t ns, std::uint16_t ar) {
        return U16(id).U8(flags1).U8(flags2).U16(qd).U16(an).U16(ns).U16(ar);
    }
    // A response of a standard query with one question and the answer counts given.
    CTestMessage& Reply(std::uint16_t an, std::uint16_t ns = 0, std::uint16_t ar = 0) {
        return Header(0x1280, 0x85, 0x80, 1, an, ns, ar);
    }
    CTestMessage& U8(std::uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    CTestMessage& U16(std::uint16_t value) { return U8(value >> 8).U8(value & 0xFF); }
    CTestMessage& U32(std::uint32_t value) { return U16(value >> 16).U16(value & 0xFFFF); }
    CTestMessage& Raw(std::initializer_list<std::uint8_t> values) {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    CTestMessage& Raw(const std::vector<std::uint8_t>& values) {
        bytes.insert(bytes.end(), values.begin(), values.end());
        return *this;
    }
    // A name as labels with its terminating zero byte ("" is the root).
    CTestMessage& Name(std::string_view name) { return Raw(NameBytes(name)); }
    CTestMessage& Pointer(std::uint16_t offset) { return U16(0xC000 | offset); }
    CTestMessage& Question(std::string_view name, std::uint16_t type) {
        return Name(name).U16(type).U16(1);
    }
    // A record whose owner is a name and whose RDATA are the bytes given.
    CTestMessage& Record(std::string_view owner, std::uint16_t type, std::uint32_t ttl,
                         const std::vector<std::uint8_t>& rdata) {
        return Name(owner).Fields(type, ttl, rdata);
    }
    // TYPE, CLASS 1, TTL, RDLENGTH and RDATA after an owner written by the caller.
    CTestMessage& Fields(std::uint16_t type, std::uint32_t ttl,
                         const std::vector<std::uint8_t>& rdata) {
        return U16(type).U16(1).U32(ttl).U16(static_cast<std::uint16_t>(rdata.size())).Raw(rdata);
    }
    // The message behind its TCP length prefix.
    std::vector<std::uint8_t> Framed() const {
        std::vector<std::uint8_t> framed{static_cast<std::uint8_t>(bytes.size() >> 8),
                                         static_cast<std::uint8_t>(bytes.size() & 0xFF)};
        framed.insert(framed.end(), bytes.begin(), bytes.end());
        return framed;
    }

    static std::vector<std::uint8_t> NameBytes(std::string_view name) {
        std::vector<std::uint8_t> out;
        while (!name.empty()) {
            std::size_t dot = name.find('.');
            std::string_view label = name.substr(0, dot);
            out.push_back(static_cast<std::uint8_t>(label.size()));
            out.insert(out.end(), label.begin(), label.end());
            name = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
        }
        out.push_back(0);
        return out;
    }
    static std::vector<std::uint8_t> Strings(std::initializer_list<std::string_view> texts) {
        std::vector<std::uint8_t> out;
        for (std::string_view text : texts) {
            out.push_back(static_cast<std::uint8_t>(text.size()));
            out.insert(out.end(), text.begin(), text.end());
        }
        return out;
    }
    static std::vector<std::uint8_t> Soa(std::string_view mname, std::string_view rname,
                                         std::uint32_t serial) {
        CTestMessage rdata;
        rdata.Name(mname).Name(rname).U32(serial).U32(3600).U32(900).U32(604800).U32(86400);
        return rdata.bytes;
    }

    std::vector<std::uint8_t> bytes;
};
