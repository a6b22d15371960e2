/*
 * Checks the text that PrintRecord, DisplayMessage, FormatDuration and the zone-transfer helpers
 * produce, down to spacing and line ends. Messages are built byte by byte with CTestMessage. Print
 * runs a single record through a CDNSReader from a given offset, and Display runs a whole message,
 * so the tests compare plain strings and look at the error, type or end state only where it
 * matters. The record tests cover both forms, RDLENGTH handling and faults; the message tests add
 * headings, header fields, truncation and malformed input. The tests share no state, because each
 * builds its own messages and readers.
 */
#include "dns/dns_display.h"

#include <gtest/gtest.h>

#include "dns/dns_test_message.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The cases cover singular against plural, zero parts dropped from the middle (2 Days 1 Minute)
// and the largest 32-bit value. 4294967295 is 49710 * 86400 with 23295 left, which gives 6 hours,
// 28 minutes and 15 seconds, so the arithmetic must stay unsigned.
TEST(FormatDuration, PartsThatAreNotZero) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, ""},
        {1, "1 Second"},
        {59, "59 Seconds"},
        {120, "2 Minutes"},
        {3661, "1 Hour 1 Minute 1 Second"},
        {7200, "2 Hours"},
        {86400, "1 Day"},
        {86400 + 3661, "1 Day 1 Hour 1 Minute 1 Second"},
        {2 * 86400 + 60, "2 Days 1 Minute"},
        {4294967295u, "49710 Days 6 Hours 28 Minutes 15 Seconds"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(FormatDuration(seconds), text) << seconds;
}

// One row serves both forms. The owner name and the Type line are added by the loop that uses the
// rows, so a row holds only the text that differs from type to type.
struct CRecordCase {
    const char* what;
    std::uint16_t type;
    std::uint32_t ttl;
    Bytes rdata;
    const char* verbose;  // the lines after "- Name=x" and the Type line
    const char* brief;    // the short line
};

// Builds the expected Type line for a record of class 1. It takes the duration from FormatDuration
// itself, so a wrong duration would not show here; the FormatDuration test and the literal strings
// in other tests pin that text.
std::string TypeLine(std::uint16_t type, std::string_view mnemonic, std::uint32_t ttl,
                     std::size_t rdlength) {
    (void)type;
    // The number is printed signed but the duration is computed unsigned: a TTL of 0xFFFFFFFF
    // reads "TTL=-1" followed by "49710 Days 6 Hours 28 Minutes 15 Seconds". Both readings of the
    // same 32 bits are expected.
    return "    Type=" + std::string(mnemonic) +
           ", Class=1, TTL=" + std::to_string(static_cast<std::int32_t>(ttl)) + " (" +
           FormatDuration(ttl) + "), RDLENGTH=" + std::to_string(rdlength) + "\r\n";
}

// Prints one record that starts at offset at. Since at is passed by value, PrintRecord moves only
// this copy, and the caller learns the new position through after. The optional outputs may be
// null when a test needs just the text.
std::string Print(const Bytes& message, std::size_t at, bool verbose, std::uint16_t* type = nullptr,
                  EDecodeError* error = nullptr, std::size_t* after = nullptr) {
    CDNSReader reader(message);
    std::string out;
    std::uint16_t t = PrintRecord(reader, at, verbose, out);
    if (type) *type = t;
    // The error has to be taken from the reader here, because the reader lives only as long as
    // this call and PrintRecord itself reports a fault merely as type 0.
    if (error) *error = reader.Error();
    if (after) *after = at;
    return out;
}

// Runs each row through the verbose and the short form and also checks the returned type and the
// final position.
TEST(PrintRecord, EveryTypeOfTheTableInBothForms) {
    // Two rows show less obvious output. WKS renders the address and the protocol number, while
    // the three bytes after them appear in neither form. AAAA prints groups in upper-case hex
    // without leading zeros and without the "::" shortening, so 0x0B 0x00 becomes B00 and zero
    // groups stay as 0.
    const CRecordCase cases[] = {
        {"A", 1, 86400, {10, 0, 0, 1}, "    IP Address=10.0.0.1\r\n", ", A, 10.0.0.1"},
        {"NS", 2, 60, CTestMessage::NameBytes("ns1.x"), "    Name Server=ns1.x\r\n", ", NS, ns1.x"},
        {"CNAME", 5, 60, CTestMessage::NameBytes("host.x"), "    CNAME=host.x\r\n",
         ", CNAME, host.x"},
        {"MB", 7, 60, CTestMessage::NameBytes("h.x"), "    MB=h.x\r\n", ", MB, h.x"},
        {"MG", 8, 60, CTestMessage::NameBytes("g.x"), "    MG=g.x\r\n", ", MG, g.x"},
        {"MR", 9, 60, CTestMessage::NameBytes("r.x"), "    MR=r.x\r\n", ", MR, r.x"},
        {"PTR", 12, 60, CTestMessage::NameBytes("host.x"), "    PTR=host.x\r\n", ", PTR, host.x"},
        {"SOA", 6, 60, CTestMessage::Soa("ns1.x", "admin.x", 2024010101),
         "    Name Server=ns1.x, Mailbox=admin.x\r\n    Serial=2024010101\r\n"
         "    Refresh=3600 (1 Hour)\r\n    Retry=900 (15 Minutes)\r\n"
         "    Expire=604800 (7 Days)\r\n    Minimum TTL=86400 (1 Day)\r\n",
         ", SOA, ns1.x, admin.x"},
        {"WKS",
         11,
         60,
         {10, 0, 0, 1, 6, 0, 0, 0x40},
         "    IP Address=10.0.0.1, Protocol=6\r\n",
         ", WKS, 10.0.0.1, Protocol=6"},
        {"HINFO", 13, 60, CTestMessage::Strings({"PDP-11", "UNIX"}), "    CPU=PDP-11, OS=UNIX\r\n",
         ", HINFO, PDP-11, UNIX"},
        {"MINFO", 14, 60,
         [] {
             // The lambda builds RDATA made of more than one field. It returns by value, so the
             // bytes are copied out before the local builder is destroyed.
             CTestMessage m;
             return m.Name("a.x").Name("e.x").bytes;
         }(),
         "    RMAILBX=a.x, EMAILBX=e.x\r\n", ", MINFO, a.x, e.x"},
        {"MX", 15, 60,
         [] {
             CTestMessage m;
             return m.U16(10).Name("mail.x").bytes;
         }(),
         "    Preference=10, Mail Exchange=mail.x\r\n", ", MX, 10, mail.x"},
        {"TXT", 16, 60, CTestMessage::Strings({"first string", "second"}),
         "    TXT=first string\r\n    TXT=second\r\n", ", TXT, first string, second"},
        {"RP", 17, 60,
         [] {
             CTestMessage m;
             return m.Name("admin.x").Name("text.x").bytes;
         }(),
         "    MAILBX-dname=admin.x, TXT-dname=text.x\r\n", ", RP, admin.x, text.x"},
        {"AAAA",
         28,
         60,
         {0x3f, 0xfe, 0x0b, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
         "    IPv6 Address=3FFE:B00:0:0:0:0:0:1\r\n",
         ", AAAA, 3FFE:B00:0:0:0:0:0:1"},
        {"TTL 0", 1, 0, {10, 0, 0, 2}, "    IP Address=10.0.0.2\r\n", ", A, 10.0.0.2"},
        {"TTL all ones",
         1,
         0xFFFFFFFFu,
         {1, 2, 3, 4},
         "    IP Address=1.2.3.4\r\n",
         ", A, 1.2.3.4"},
    };
    for (const CRecordCase& c : cases) {
        CTestMessage m;
        // No question is written, so the record begins right after the 12-byte DNS header; that is
        // why offset 12 is used for Print.
        m.Reply(1).Record("x", c.type, c.ttl, c.rdata);
        std::uint16_t type = 0;
        std::size_t after = 0;
        std::string verbose = Print(m.bytes, 12, true, &type, nullptr, &after);
        std::string mnemonic = c.what;
        // The label up to its first space doubles as the expected mnemonic. The labels "TTL 0" and
        // "TTL all ones" therefore give "TTL", which is mapped back to A, the type those rows
        // really use.
        mnemonic = mnemonic.substr(0, mnemonic.find(' '));
        if (mnemonic == "TTL") mnemonic = "A";
        EXPECT_EQ(verbose,
                  "- Name=x\r\n" + TypeLine(c.type, mnemonic, c.ttl, c.rdata.size()) + c.verbose)
            << c.what;
        EXPECT_EQ(type, c.type) << c.what;
        // The message holds a single record, so a correct read ends exactly at the end of the
        // buffer.
        EXPECT_EQ(after, m.bytes.size()) << c.what;
        EXPECT_EQ(Print(m.bytes, 12, false), "    x" + std::string(c.brief) + "\r\n") << c.what;
    }
}

// Spells the expected output out in full, without TypeLine, so an error common to that helper and
// the code under test would still be noticed.
TEST(PrintRecord, TheExamplesAsTheyAreWritten) {
    CTestMessage a;
    a.Reply(1).Record("host.x", 1, 86400, {10, 0, 0, 1});
    EXPECT_EQ(Print(a.bytes, 12, true),
              "- Name=host.x\r\n    Type=A, Class=1, TTL=86400 (1 Day), RDLENGTH=4\r\n"
              "    IP Address=10.0.0.1\r\n");
    EXPECT_EQ(Print(a.bytes, 12, false), "    host.x, A, 10.0.0.1\r\n");
    CTestMessage zero;
    zero.Reply(1).Record("x", 1, 0, {10, 0, 0, 2});
    // A TTL of 0 keeps its parentheses although FormatDuration gives an empty string for it.
    EXPECT_NE(Print(zero.bytes, 12, true).find(", TTL=0 (), "), std::string::npos);
    CTestMessage ones;
    ones.Reply(1).Record("x", 1, 0xFFFFFFFFu, {10, 0, 0, 2});
    EXPECT_NE(
        Print(ones.bytes, 12, true).find(", TTL=-1 (49710 Days 6 Hours 28 Minutes 15 Seconds)"),
        std::string::npos);
}

// A type without a rendering still gets its name and Type lines in the verbose form. The short
// form replaces the whole line, owner name included, with "Undefined RR" and the number.
TEST(PrintRecord, TypesWithoutARenderingAndEmptyText) {
    CTestMessage unknown;
    unknown.Reply(1).Record("x", 10, 60, {1, 2, 3});
    EXPECT_EQ(Print(unknown.bytes, 12, true),
              "- Name=x\r\n    Type=UNDEFINED (10), Class=1, TTL=60 (1 Minute), RDLENGTH=3\r\n");
    EXPECT_EQ(Print(unknown.bytes, 12, false), "    Undefined RR (10)\r\n");
    CTestMessage all;
    // 255 has a mnemonic, ALL, but no data rendering, so the two forms differ: verbose names it,
    // short treats it like an unknown type.
    all.Reply(1).Record("x", 255, 60, {});
    EXPECT_NE(Print(all.bytes, 12, true).find("    Type=ALL, "), std::string::npos);
    EXPECT_EQ(Print(all.bytes, 12, false), "    Undefined RR (255)\r\n");
    CTestMessage empty;
    // A TXT record without strings is no fault. With nothing to list, the short form writes no
    // line at all, not even the owner name, while the verbose form stops after the Type line.
    empty.Reply(1).Record("x", 16, 60, {});
    EXPECT_EQ(Print(empty.bytes, 12, false), "");
    EXPECT_EQ(Print(empty.bytes, 12, true),
              "- Name=x\r\n    Type=TXT, Class=1, TTL=60 (1 Minute), RDLENGTH=0\r\n");
}

TEST(PrintRecord, TheReadingMovesOnByRdlengthWhateverTheTypeReads) {
    // An A record of six bytes and an MX whose name ends early: the next record starts after
    // RDLENGTH bytes all the same.
    CTestMessage m;
    // All six bytes are shown as 1.2.3.4.5.6: the A rendering follows RDLENGTH and does not stop
    // at four.
    m.Reply(2).Record("x", 1, 60, {1, 2, 3, 4, 5, 6});
    const std::size_t second = m.bytes.size();
    // The preference is 0, 5 and the name is the label m with its terminating zero, which uses
    // five of the seven bytes. The two 0xEE bytes are left over and must be skipped without being
    // shown.
    m.Record("y", 15, 60, {0, 5, 1, 'm', 0, 0xEE, 0xEE});
    std::size_t after = 0;
    EXPECT_EQ(Print(m.bytes, 12, false, nullptr, nullptr, &after), "    x, A, 1.2.3.4.5.6\r\n");
    EXPECT_EQ(after, second);
    EXPECT_EQ(Print(m.bytes, second, false, nullptr, nullptr, &after), "    y, MX, 5, m\r\n");
    EXPECT_EQ(after, m.bytes.size());
}

// Each row has an RDLENGTH that matches the bytes present, so the fault lies in the data and not
// in the record's frame. The last block covers the opposite case, a frame larger than the message.
TEST(PrintRecord, DataRunningPastTheRecordOrTheMessage) {
    struct Case {
        const char* what;
        std::uint16_t type;
        Bytes rdata;
        EDecodeError error;
    } cases[] = {
        {"MX without its name", 15, {0, 10}, EDecodeError::FieldPastRecord},
        {"SOA without its numbers", 6, CTestMessage::NameBytes("a"), EDecodeError::FieldPastRecord},
        {"WKS of four bytes", 11, {10, 0, 0, 1}, EDecodeError::FieldPastRecord},
        {"TXT string past RDLENGTH", 16, {5, 'a', 'b'}, EDecodeError::FieldPastRecord},
        {"HINFO with one string", 13, CTestMessage::Strings({"cpu"}),
         EDecodeError::FieldPastRecord},
        {"AAAA of odd length", 28, {0x3f, 0xfe, 0x0b}, EDecodeError::FieldPastRecord},
        {"name past its record", 2, {3, 'n', 's'}, EDecodeError::FieldPastRecord},
        {"pointer outside", 12, {0xC0, 0xF0}, EDecodeError::PointerOutside},
    };
    for (const Case& c : cases) {
        CTestMessage m;
        m.Reply(1).Record("x", c.type, 60, c.rdata);
        EDecodeError error = EDecodeError::None;
        // Starts at a value other than 0, so the check below proves that PrintRecord returned 0
        // and not that the variable was left alone.
        std::uint16_t type = 1;
        // On a fault the text must be empty even in the verbose form: no name or Type line of the
        // broken record may remain, although those parts were readable.
        EXPECT_EQ(Print(m.bytes, 12, true, &type, &error), "") << c.what;
        EXPECT_EQ(type, 0) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    CTestMessage cut;
    cut.Reply(1).Name("x").U16(1).U16(1).U32(60).U16(4).Raw({10, 0});  // RDLENGTH 4, 2 present
    EDecodeError error = EDecodeError::None;
    Print(cut.bytes, 12, true, nullptr, &error);
    // The error differs from the rows above because RDLENGTH itself reaches beyond the buffer,
    // which is told apart from a field that overruns a record lying wholly inside it.
    EXPECT_EQ(error, EDecodeError::FieldPastMessage);
}

// Shows a whole message and returns its text. With zone left null the message is treated as an
// ordinary reply, with its section headings.
std::string Display(const Bytes& message, bool verbose, CDisplayResult* result = nullptr,
                    CZoneTransfer* zone = nullptr) {
    std::string text;
    CDisplayResult r = DisplayMessage(message, verbose, zone, text);
    if (result) *result = r;
    return text;
}

TEST(DisplayMessage, VerboseReplyWithAnswersAndAuthority) {
    CTestMessage m;
    // The answer's owner is a compression pointer to offset 12, where the question's name starts,
    // so it has to print as host.x. The name in the expected text proves that the pointer was
    // followed.
    m.Reply(1, 1).Question("host.x", 1).Pointer(12).Fields(1, 86400, {10, 0, 0, 1});
    m.Record("x", 2, 60, CTestMessage::NameBytes("ns.x"));
    CDisplayResult result;
    EXPECT_EQ(Display(m.bytes, true, &result),
              "Header:\r\n"
              "   ID=4736, QR=Response, Opcode=QUERY, RCODE=NO ERROR\r\n"
              "   Authoritative Answer=Yes, Truncation=No\r\n"
              "   Recursion Desired=Yes, Recursion Available=Yes\r\n"
              "   QDCOUNT=1, ANCOUNT=1, NSCOUNT=1, ARCOUNT=0\r\n"
              "Question:\r\n"
              "   Name=host.x, QTYPE=A, QCLASS=1\r\n"
              "Answer Section:\r\n"
              "- Name=host.x\r\n"
              "    Type=A, Class=1, TTL=86400 (1 Day), RDLENGTH=4\r\n"
              "    IP Address=10.0.0.1\r\n"
              "Authority Records Section:\r\n"
              "- Name=x\r\n"
              "    Type=NS, Class=1, TTL=60 (1 Minute), RDLENGTH=6\r\n"
              "    Name Server=ns.x\r\n"
              "---\r\n");
    // The last record shown is the NS in the authority section, so lastType is 2 and not the A
    // record's 1.
    EXPECT_EQ(result.lastType, 2);
    EXPECT_EQ(result.end, EDisplayEnd::Continue);
}

TEST(DisplayMessage, ShortFormShowsTheSectionHeadingsOnly) {
    CTestMessage m;
    // The mail exchange is stored as the label mail followed by a pointer to offset 12, the
    // question name x. Names inside RDATA may thus point back outside their own record, and this
    // one reads as mail.x.
    m.Reply(1, 0, 1).Question("x", 15).Record("x", 15, 60,
                                              {0, 10, 4, 'm', 'a', 'i', 'l', 0xC0, 12});
    m.Record("mail.x", 1, 60, {10, 0, 0, 25});
    EXPECT_EQ(Display(m.bytes, false),
              "Answer Section:\r\n    x, MX, 10, mail.x\r\n"
              "Additional Records Section:\r\n    mail.x, A, 10.0.0.25\r\n---\r\n");
}

TEST(DisplayMessage, HeaderFieldsAndNamesOfCodes) {
    // The first flag byte holds QR in its top bit and the opcode in the next four; the low four
    // bits of the second are the RCODE. So 0x90 is a response with opcode 2, STATUS, and 0x0F
    // gives RCODE 15, which has no name.
    struct Case {
        std::uint8_t flags1, flags2;
        const char* line1;
    } cases[] = {
        {0x85, 0x80, "   ID=1, QR=Response, Opcode=QUERY, RCODE=NO ERROR\r\n"},
        {0x08, 0x03, "   ID=1, QR=Query, Opcode=IQUERY, RCODE=NAME ERROR\r\n"},
        {0x90, 0x05, "   ID=1, QR=Response, Opcode=STATUS, RCODE=REFUSED\r\n"},
        {0xA0, 0x0F, "   ID=1, QR=Response, Opcode=UNDEFINED, RCODE=UNDEFINED ERROR\r\n"},
    };
    for (const Case& c : cases) {
        CTestMessage m;
        // ANCOUNT is 0 and NSCOUNT is 1, so the single record must be listed under the authority
        // heading with no answers before it.
        m.Header(1, c.flags1, c.flags2, 1, 0, 1, 0).Question("x", 999);
        m.Record("x", 6, 0, CTestMessage::Soa("a", "b", 1));
        std::string text = Display(m.bytes, true);
        EXPECT_NE(text.find(c.line1), std::string::npos) << text;
        EXPECT_NE(text.find("   Name=x, QTYPE=UNDEFINED, QCLASS=1\r\n"), std::string::npos);
        EXPECT_NE(text.find("Authority Records Section:\r\n- Name=x"), std::string::npos);
    }
}

// Without records the short form writes nothing, not even the closing "---", so a refusal such as
// RCODE 5 is visible in the verbose text alone.
TEST(DisplayMessage, AReplyWithoutRecordsShowsItsHeaderInTheVerboseFormOnly) {
    CTestMessage m;
    m.Header(9, 0x85, 0x05, 1, 0, 0, 0).Question("x", 1);
    EXPECT_EQ(Display(m.bytes, false), "");
    std::string verbose = Display(m.bytes, true);
    EXPECT_NE(verbose.find("RCODE=REFUSED"), std::string::npos);
    EXPECT_TRUE(verbose.ends_with("   Name=x, QTYPE=A, QCLASS=1\r\n---\r\n")) << verbose;
}

// A reply the server cut to fit a datagram (TC set): the short form says so, with or without
// records and before a fault line; the verbose form shows the flag only.
TEST(DisplayMessage, TruncatedRepliesSayItInTheShortForm) {
    const std::string note =
        "- The reply was truncated (TC): Protocol=TCP gets the whole answer\r\n";
    struct Case {
        const char* what;
        Bytes message;
        std::string text;
    } cases[] = {
        {"with a record",
         CTestMessage()
             .Header(1, 0x87, 0x80, 1, 2, 0, 0)
             .Question("x", 1)
             .Record("x", 1, 60, {1, 2, 3, 4})
             .bytes,
         "Answer Section:\r\n    x, A, 1.2.3.4\r\n" + note + "---\r\n"},
        {"without records", CTestMessage().Header(1, 0x87, 0x80, 1, 0, 0, 0).Question("x", 1).bytes,
         note + "---\r\n"},
        {"cut inside a record",
         CTestMessage().Header(1, 0x87, 0x80, 1, 1, 0, 0).Question("x", 1).Name("x").U16(1).bytes,
         "Answer Section:\r\n" + note +
             "- Malformed reply: a record runs past the end of the message\r\n---\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Display(c.message, false), c.text) << c.what;
        // The verbose text is searched for the note's wording only, since its header lines already
        // report the flag.
        EXPECT_EQ(Display(c.message, true).find("truncated (TC)"), std::string::npos) << c.what;
    }
}

// ANCOUNT says three but the message ends exactly after the first record. Ending on a record
// boundary is not a fault, so the result stays Continue; a cut inside a record is Malformed.
TEST(DisplayMessage, CountsLargerThanTheRecordsPresentEndQuietly) {
    CTestMessage m;
    m.Reply(3).Question("x", 1).Record("x", 1, 60, {1, 2, 3, 4});
    CDisplayResult result;
    EXPECT_EQ(Display(m.bytes, false, &result), "Answer Section:\r\n    x, A, 1.2.3.4\r\n---\r\n");
    EXPECT_EQ(result.end, EDisplayEnd::Continue);
}

TEST(DisplayMessage, MalformedRepliesEndWithALineThatNamesTheFault) {
    struct Case {
        const char* what;
        Bytes message;
        const char* text;
    } cases[] = {
        {"short header",
         {0x12, 0x80, 0x85},
         "- Malformed reply: the message is shorter than its header\r\n"},
        {"question pointer loop", CTestMessage().Reply(1).Pointer(12).bytes,
         "Header:"},  // checked below with the line
        {"record past the end", CTestMessage().Reply(1).Question("x", 1).Name("x").U16(1).bytes,
         "Answer Section:\r\n- Malformed reply: a record runs past the end of the "
         "message\r\n---\r\n"},
        {"owner pointer outside",
         CTestMessage().Reply(1).Question("x", 1).Pointer(0x3FF).Fields(1, 1, {1, 2, 3, 4}).bytes,
         "Answer Section:\r\n- Malformed reply: a compression pointer points outside the "
         "message\r\n---\r\n"},
    };
    for (const Case& c : cases) {
        CDisplayResult result;
        std::string text = Display(c.message, false, &result);
        EXPECT_EQ(result.end, EDisplayEnd::Malformed) << c.what;
        // "Header:" only marks the row whose text is not compared in this loop. The string_view
        // makes this a comparison of characters; two plain char pointers would be compared by
        // address.
        if (std::string_view(c.text) != "Header:") {
            EXPECT_EQ(text, c.text) << c.what;
        }
    }
    // The question's name sits at offset 12 and points to offset 12, so it refers to itself. The
    // header lines are still shown, because they are written before the question fails.
    std::string verbose = Display(CTestMessage().Reply(1).Pointer(12).bytes, true);
    EXPECT_TRUE(verbose.starts_with("Header:\r\n   ID=4736")) << verbose;
    EXPECT_TRUE(verbose.ends_with("- Malformed reply: compression pointers form a loop\r\n---\r\n"))
        << verbose;
}

// Cuts one reply at each length short of the full one and shows it in both forms, so each field
// boundary and each place inside a field is tried as the end of the buffer.
TEST(DisplayMessage, EveryTruncationOfAReplyStopsCleanly) {
    CTestMessage m;
    m.Reply(2, 1, 1).Question("host.example", 255);
    m.Pointer(12).Fields(1, 60, {10, 0, 0, 1});
    m.Pointer(12).Fields(16, 60, CTestMessage::Strings({"one", "two"}));
    // The label ns1 has no terminating zero; a pointer to offset 17 completes it. host takes
    // offsets 12 to 16, so 17 is where example begins and the owner is ns1.example.
    m.Raw({3, 'n', 's', '1'}).Pointer(17).Fields(6, 60, CTestMessage::Soa("a", "b", 1));
    // The parentheses matter: they make sixteen bytes of 0xAB, while braces would make a vector of
    // just the two values.
    m.Pointer(12).Fields(28, 60, Bytes(16, 0xAB));
    const std::string whole = Display(m.bytes, true);
    ASSERT_TRUE(whole.ends_with("---\r\n"));
    for (std::size_t length = 0; length < m.bytes.size(); ++length) {
        Bytes prefix(m.bytes.begin(), m.bytes.begin() + static_cast<std::ptrdiff_t>(length));
        for (bool verbose : {true, false}) {
            CDisplayResult result;
            std::string text = Display(prefix, verbose, &result);
            // A prefix that ends between two records is a reply with fewer records present.
            if (result.end == EDisplayEnd::Malformed) {
                EXPECT_NE(text.find("- Malformed reply: "), std::string::npos) << length;
            } else {
                EXPECT_EQ(text.find("Malformed"), std::string::npos) << length;
            }
            if (verbose && result.end == EDisplayEnd::Malformed) {
                // Whatever was shown before the fault line must be the beginning of the full text,
                // so a cut can shorten the output but not alter it. Only the verbose form is
                // compared, because whole was rendered verbosely.
                EXPECT_TRUE(whole.starts_with(text.substr(0, text.find("- Malformed")))) << length;
            }
        }
    }
}

TEST(ZoneTransferTexts, ErrorsAndTotal) {
    EXPECT_EQ(ZoneTransferErrorText(5),
              "Resource records for this zone:\r\n"
              "- RCODE=REFUSED: The name server refuses to perform the specified operation\r\n");
    // An RCODE without a name ends its line right after the name text, with no colon and no
    // explanation, whereas 3 and 5 carry a sentence.
    EXPECT_NE(ZoneTransferErrorText(9).find("- RCODE=UNDEFINED ERROR\r\n"), std::string::npos);
    EXPECT_NE(ZoneTransferErrorText(3).find("- RCODE=NAME ERROR: The domain name referenced"),
              std::string::npos);
    EXPECT_EQ(ZoneTransferTotalText(7), "\r\nReceived a total of 7 records\r\n");
}

}  // namespace
