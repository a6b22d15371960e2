/*
 * Drives the settings store against real files in a folder made for each test. A test prepares the
 * file through one store object or as raw bytes, acts on a store, then compares the bytes on disk
 * or opens a second store on the same path, so that the answer comes from the file and not from
 * the first object's memory. Parse and Format are also called directly, to check that written text
 * survives another pass. Some tests change state of the whole process, such as the umask, the file
 * size limit or the environment, and put it back before later checks depend on it.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/test_support.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public testing::Test {
protected:
    // One test takes write permission from the folder. Giving the owner full rights back here,
    // before the members are destroyed, leaves m_temp with a folder that can be changed again. The
    // error_code overload keeps a failure from throwing.
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(m_folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    }

    // The order of these members matters: they are initialised from top to bottom, and m_folder
    // takes its value from m_temp, as m_path does from m_folder.
    CTempFolder m_temp{"settings-store-"};
    const std::string m_folder = m_temp.Path();
    const std::string m_path = m_folder + "/Tarnwick.conf";
};

// Writes every case into one file and only then reads them all through a second store, so a text
// or name that spilled into a neighbouring line would also spoil other cases.
TEST_F(SettingsStoreTest, AwkwardTextsAndNamesRoundTrip) {
    using namespace std::string_literals;
    struct Case {
        std::string section;
        std::string name;
        std::string text;
    };
    // Each entry imitates some syntax of the file. "\\n is not a line end", for example, is a
    // backslash and an n, and has to come back as those two characters, not as a line feed. The s
    // suffix on the NUL case keeps all three bytes; a plain literal would end at the first one.
    const std::vector<Case> cases = {
        {"Texts", "Empty", ""},
        {"Texts", "Recent List", "a;b;"},
        {"Texts", "Semicolon first", ";not a comment"},
        {"Texts", "Equals", "x=y=z"},
        {"Texts", "Bracket", "[Section]"},
        {"Texts", "Line ends", "one\r\ntwo\nthree\r"},
        {"Texts", "Backslashes", "C:\\dir\\x41\\\\"},
        {"Texts", "Escape look-alike", "\\n is not a line end"},
        {"Texts", "Control bytes", "tab\there\x01\x1f\x7f"},
        {"Texts", "High bytes", "\x80\xfe\xff gr\xc3\xbc\xc3\x9f"},
        {"Texts", "Blanks", "  leading and trailing  "},
        {"Texts", "Type look-alike", "dword:5"},
        {"Texts", "NUL byte", "a\0b"s},
        {"Names", "", "the unnamed value"},
        {"Names", "@", "a name that is only @"},
        {"Names", "@home", "a name that starts with @"},
        {"Names", "a=b", "equals in a name"},
        {"Names", ";semi", "name that looks like a comment"},
        {"Names", "#hash", "name that looks like a comment"},
        {"Names", "[br", "name that looks like a section"},
        {"Names", "line\nend", "line end in a name"},
        {"Names", " blank ", "blanks around a name"},
        {"Sec]tion", "Value", "bracket in a section name"},
        {"[Nested]", "Value", "brackets around a section name"},
        {"", "Value", "empty section name"},
    };
    {
        CSettingsStore store(m_path);
        for (const Case& c : cases) store.SetText(c.section, c.name, c.text);
    }
    CSettingsStore reread(m_path);
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.section + "] " + c.name);
        EXPECT_TRUE(reread.HasValue(c.section, c.name));
        // No case stores the text "default", so a lost value cannot pass for the stored empty
        // text.
        EXPECT_EQ(reread.GetText(c.section, c.name, "default"), c.text);
    }
    // Every value is on a line of its own: no text broke the line structure.
    const std::string file = ReadWholeFile(m_path);
    EXPECT_EQ(CSettingsStore::Format(CSettingsStore::Parse(file)), file);
}

TEST_F(SettingsStoreTest, NumbersRoundTripIncludingLimits) {
    // The two limits are the ends of the 32-bit range. Each number is stored under its own decimal
    // text, and the default 77 used for reading is not in the list, so a missing value shows.
    const std::vector<std::int32_t> numbers = {
        0, 1, -1, 420, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    {
        CSettingsStore store(m_path);
        for (std::int32_t n : numbers) store.SetNumber("Numbers", std::to_string(n), n);
    }
    CSettingsStore reread(m_path);
    for (std::int32_t n : numbers) {
        EXPECT_EQ(reread.GetNumber("Numbers", std::to_string(n), 77), n);
    }
}

// Compares the file while the store is still open, so each change has to reach the disk during its
// own call and not when the object is destroyed. The unnamed value is written as "@", and a blank
// line comes before each section.
TEST_F(SettingsStoreTest, FileFormatIsPinned) {
    CSettingsStore store(m_path);
    store.SetText("Version", "", "2.5 beta 3");
    store.SetNumber("Ping", "Timeout", 5);
    store.SetText("Ping", "Address", "text");
    store.SetNumber("Ping", "Delta", -1);
    // The text is a, backslash, b, CR, LF, c, the byte 1 and a blank. In the file the backslash is
    // doubled, CR and LF become \r and \n, and the last two bytes become \x01 and \x20, so the
    // value stays on one line and ends in a visible character.
    store.SetText("Ping", "Odd", "a\\b\r\nc\x01 ");
    EXPECT_EQ(ReadWholeFile(m_path),
              "; Tarnwick settings\n"
              "\n"
              "[Version]\n"
              "@=sz:2.5 beta 3\n"
              "\n"
              "[Ping]\n"
              "Timeout=dword:5\n"
              "Address=sz:text\n"
              "Delta=dword:-1\n"
              "Odd=sz:a\\\\b\\r\\nc\\x01\\x20\n");
}

TEST_F(SettingsStoreTest, MalformedLinesAreIgnoredAndKeptOnRewrite) {
    // The numbers marked TooBig and TooSmall lie one beyond the 32-bit range. After an explicit
    // dword: such a line is no value at all, whereas the same digits without a prefix read as a
    // text. The line "[Unclosed" ends the section before it without opening one, so "Lost" belongs
    // nowhere.
    const std::string file =
        "Orphan=sz:value before any section\n"
        "[Good]\r\n"
        "Text=sz:kept\r\n"
        "Number=dword:-42\n"
        "; a comment\n"
        "# another comment\n"
        "\n"
        "NoEquals\n"
        "=sz:no name\n"
        "Letters=dword:12x\n"
        "Empty=dword:\n"
        "Plus=dword:+5\n"
        "TooBig=dword:2147483648\n"
        "TooSmall=dword:-2147483649\n"
        "BadEscape=sz:a\\q\n"
        "CutEscape=sz:a\\\n"
        "ShortHex=sz:\\x4\n"
        "BadHex=sz:\\xG0\n"
        "Text=sz:second of the same name\n"
        "TEXT=sz:again, other case\n"
        "Binary=sz:\xff\xfe\x01\n"
        "[Unclosed\n"
        "Lost=sz:belongs to a broken section\n"
        "[Good] \n"
        "Trailing=sz:a blank after a section line is passed over\n"
        "[good]\n"
        "Merged=sz:second block of the same section\n"
        "[Other]\n"
        "Last=sz:no line end";
    WriteWholeFile(m_path, file);
    CSettingsStore store(m_path);
    // The section has three lines for this name, one of them in capitals; the first one counts.
    // The CR before its line feed is not part of the text.
    EXPECT_EQ(store.GetText("Good", "Text", ""), "kept");
    EXPECT_EQ(store.GetNumber("Good", "Number", 0), -42);
    // Bytes that are not valid UTF-8, and a raw control byte, are accepted as they stand when
    // read.
    EXPECT_EQ(store.GetText("Good", "Binary", ""), "\xff\xfe\x01");
    // "[good]" is a second block of "[Good]": blocks whose names differ only in case are read as
    // one section.
    EXPECT_EQ(store.GetText("Good", "Merged", ""), "second block of the same section");
    EXPECT_EQ(store.GetText("Good", "Trailing", ""), "a blank after a section line is passed over");
    EXPECT_EQ(store.GetText("Other", "Last", ""), "no line end");
    // "Lost" and "Orphan" are asked for in "Good", the section closest to them, to show that lines
    // without a usable section are not counted to a neighbour.
    for (const char* name : {"NoEquals", "Letters", "Empty", "Plus", "TooBig", "TooSmall",
                             "BadEscape", "CutEscape", "ShortHex", "BadHex", "Lost", "Orphan"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.HasValue("Good", name));
        EXPECT_EQ(store.GetNumber("Good", name, 9), 9);
    }
    EXPECT_FALSE(store.HasValue("Unclosed", "Lost"));

    // Every line stays as it was; the new value follows the last value of its section.
    store.SetNumber("Other", "New", 1);
    // The file ended without a line feed, so one is added before the new line; otherwise the new
    // value would run on from the text of "Last".
    EXPECT_EQ(ReadWholeFile(m_path), file + "\nNew=dword:1\n");
    // A changed value is written in the program's form, in its place.
    store.SetText("Good", "Text", "changed");
    std::string changed = file + "\nNew=dword:1\n";
    // The 13 characters are "Text=sz:kept" and its CR. The line feed stays, so the rewritten line
    // ends in LF alone while its neighbours keep CR LF. The two later lines of the same name are
    // not touched.
    changed.replace(changed.find("Text=sz:kept\r"), 13, "Text=sz:changed");
    EXPECT_EQ(ReadWholeFile(m_path), changed);
    // Deleted values take only their own line.
    store.DeleteValue("Good", "Merged");
    // The line goes together with its line feed. The "[good]" line above it stays, though no value
    // is left below it.
    changed.erase(changed.find("Merged="), std::strlen("Merged=sz:second block of the same section\n"));
    EXPECT_EQ(ReadWholeFile(m_path), changed);
}

// A comment that looks like a value ("#Host=...", "; Timeout=7") is no value, and a new value
// goes below the section's last value: the comments and blank lines that close the section
// stay below it, with the next section.
TEST_F(SettingsStoreTest, CommentsAreNoValuesAndStayBelowANewValue) {
    // The text is split where the new value has to appear: head ends with the last value of
    // "Ping", and tail starts with the comments after it.
    const std::string head =
        "[Ping]\n"
        "Timeout=dword:5\n"
        "# Packets=dword:9\n"
        "Host=sz:a\n";
    const std::string tail =
        "#Size=dword:64\n"
        "  ; Delay = 7\n"
        "\n"
        "[Finger]\n"
        "Host=sz:b\n";
    WriteWholeFile(m_path, head + tail);
    CSettingsStore store(m_path);
    EXPECT_EQ(store.GetNumber("Ping", "Timeout", 0), 5);
    EXPECT_EQ(store.GetText("Ping", "Host", ""), "a");
    // Each name is asked for with and without its comment mark, so the line may count neither as a
    // value called "# Packets" nor as one called "Packets".
    for (const char* name : {"# Packets", "#Size", "; Delay", "Packets", "Size", "Delay"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.HasValue("Ping", name));
    }
    store.SetNumber("Ping", "Rounds", 3);
    EXPECT_EQ(ReadWholeFile(m_path), head + "Rounds=dword:3\n" + tail);
}

// Without a prefix, a whole 32-bit number reads as a number and anything else as a text, with the
// blanks around it dropped and backslashes left alone. After "sz:" the blanks belong to the text.
// An unknown prefix such as "qword:" is plain text.
TEST_F(SettingsStoreTest, HandWrittenFormsRead) {
    struct Case {
        const char* line;
        // The alternative held here selects the check: a number has to be read as one, while a
        // text has to give the default when read as a number.
        std::variant<std::int32_t, std::string> data;
    };
    const std::vector<Case> cases = {
        {"Timeout=3", 3},
        {"Timeout = 3 ", 3},
        {"\tTimeout\t=\t-7", -7},
        {"Timeout=dword:3 ", 3},
        {"Timeout = dword: 3", 3},
        {"Timeout=2147483647", 2147483647},
        {"Timeout=2147483648", std::string("2147483648")},
        {"Timeout=3 apples", std::string("3 apples")},
        {"Timeout=-", std::string("-")},
        {"Timeout= ns.example ", std::string("ns.example")},
        {"Timeout=C:\\dir\\x41", std::string("C:\\dir\\x41")},
        {"Timeout=", std::string()},
        {"Timeout = sz: a ", std::string(" a ")},
        {"Timeout=qword:5", std::string("qword:5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The three bytes in front are the UTF-8 byte-order mark. They must not hide the section
        // line that follows them directly.
        WriteWholeFile(m_path, std::string("\xEF\xBB\xBF[Ping]\r\n") + c.line + "\r\n");
        CSettingsStore store(m_path);
        if (const auto* number = std::get_if<std::int32_t>(&c.data)) {
            EXPECT_EQ(store.GetNumber("Ping", "Timeout", 99), *number);
        } else {
            // A result of 99 shows that the value was taken as a text. This matters for
            // 2147483648, which is one more than the largest 32-bit number.
            EXPECT_EQ(store.GetNumber("Ping", "Timeout", 99), 99);
            EXPECT_EQ(store.GetText("Ping", "Timeout", "missing"), std::get<std::string>(c.data));
        }
        // The byte-order mark and the line stay when another value is written.
        store.SetNumber("Ping", "Packets", 2);
        // The added line ends in LF alone even though the rest of the file uses CR LF.
        EXPECT_EQ(ReadWholeFile(m_path),
                  std::string("\xEF\xBB\xBF[Ping]\r\n") + c.line + "\r\nPackets=dword:2\n");
    }
}

TEST_F(SettingsStoreTest, FileThatCannotBeReadIsSaidOnceAndLeftAlone) {
    // Larger than the 16 MiB read at most, and a folder in place of the file.
    const std::string big = m_folder + "/big.conf";
    WriteWholeFile(big, "[Ping]\nTimeout=dword:5\n");
    // truncate lengthens the file to 17 MiB with zero bytes. Its start is still a valid section
    // with Timeout 5, so a store that read only the first part would be noticed below.
    ASSERT_EQ(truncate(big.c_str(), 17 * 1024 * 1024), 0);
    const std::string folder = m_folder + "/folder.conf";
    ASSERT_TRUE(fs::create_directory(folder));
    for (const std::string& path : {big, folder}) {
        SCOPED_TRACE(path);
        const auto before = fs::last_write_time(path);
        // Capturing starts before the store is made, so a message counts whether it comes from
        // opening or from one of the two writes.
        testing::internal::CaptureStderr();
        CSettingsStore store(path);
        store.SetNumber("Ping", "Timeout", 7);
        store.SetText("Ping", "Address", "x");
        const std::string said = testing::internal::GetCapturedStderr();
        // The result is the default: neither the 5 in the big file nor the 7 just refused is held
        // in memory.
        EXPECT_EQ(store.GetNumber("Ping", "Timeout", 0), 0);
        EXPECT_NE(said.find("the settings file " + path + " cannot be read"), std::string::npos)
            << said;
        // The first and the last occurrence are at the same place, so two refused writes gave one
        // message. The check before it rules out that both searches found nothing.
        EXPECT_EQ(said.find("cannot be read"), said.rfind("cannot be read")) << said;
        EXPECT_EQ(fs::last_write_time(path), before);
    }
    EXPECT_EQ(fs::file_size(big), 17u * 1024 * 1024);
}

TEST_F(SettingsStoreTest, EveryTruncationOfAFileParses) {
    const std::string file =
        "[Sec\\x41]\r\n@=sz:v\\x4a\\\\\\n\nN=dword:-2147483648\n;c\n[B]\nx=sz:\xc3\xbc";
    // Both ends are included, from the empty file to the whole one. The cuts fall inside escapes,
    // inside the number, between CR and LF and between the two bytes of the last character.
    for (std::size_t length = 0; length <= file.size(); ++length) {
        const std::string cut = file.substr(0, length);
        const auto sections = CSettingsStore::Parse(cut);
        // What was read is written so that it reads back the same.
        const std::string formatted = CSettingsStore::Format(sections);
        // Compares with the formatted text and not with the cut one: the first pass may tidy a
        // broken end, but the second must change nothing.
        EXPECT_EQ(CSettingsStore::Format(CSettingsStore::Parse(formatted)), formatted);
    }
}

TEST_F(SettingsStoreTest, TypesStayApart) {
    CSettingsStore store(m_path);
    store.SetText("Options", "Hide Animation", "Yes");
    store.SetText("Options", "Digits", "12");
    store.SetNumber("Diagnostic", "Program Trace", 1);
    // A number read where a text is stored gives the default, even when the text is digits.
    EXPECT_EQ(store.GetNumber("Options", "Hide Animation", -7), -7);
    // "12" was stored as a text, so its line carries the sz: prefix and stays a text; a bare 12
    // written by hand would be a number.
    EXPECT_EQ(store.GetNumber("Options", "Digits", -7), -7);
    // A text read where a number is stored gives its decimal text.
    EXPECT_EQ(store.GetText("Diagnostic", "Program Trace", "x"), "1");
    // Writing the other type replaces the value.
    store.SetNumber("Options", "Digits", 12);
    EXPECT_EQ(store.GetNumber("Options", "Digits", -7), 12);
    store.SetText("Diagnostic", "Program Trace", "on");
    EXPECT_EQ(store.GetNumber("Diagnostic", "Program Trace", -7), -7);
    // A new store reads the file here, which shows that the change of type reached the disk as
    // well as the object.
    EXPECT_EQ(CSettingsStore(m_path).GetText("Diagnostic", "Program Trace", ""), "on");
}

TEST_F(SettingsStoreTest, MissingFileGivesDefaultsAndReadsCreateNothing) {
    CSettingsStore store(m_folder + "/not/there/Tarnwick.conf");
    EXPECT_EQ(store.GetNumber("Window", "Expanded Height", 420), 420);
    EXPECT_EQ(store.GetText("Version", "", "none"), "none");
    EXPECT_FALSE(store.HasValue("Version", ""));
    store.DeleteValue("Window", "Top");
    store.DeleteSection("RAS");
    // Tests the upper of the two missing folders, so neither reads nor deletes may create even
    // part of the path.
    EXPECT_FALSE(fs::exists(m_folder + "/not"));
}

TEST_F(SettingsStoreTest, FirstWriteCreatesPrivateFolderAndFile) {
    const std::string folder = m_folder + "/config/Quorvane";
    // With this mask a folder asked for with 0777 would get 0755 and a file asked for with 0666
    // would get 0644. The 0700 and 0600 below must therefore come from the store, not from the
    // user's mask.
    const mode_t oldMask = umask(022);
    CSettingsStore store(folder + "/Tarnwick.conf");
    store.SetNumber("Window", "Expanded Height", 500);
    // Restored before the first ASSERT, which returns from the test when it fails and would leave
    // the mask changed for later tests.
    umask(oldMask);
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(stat((m_folder + "/config").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    ASSERT_EQ(stat((folder + "/Tarnwick.conf").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // Also shows that no temporary file is left beside the new one.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"Tarnwick.conf"});
}

TEST_F(SettingsStoreTest, NamesCompareWithoutCaseAndKeepTheFirstCase) {
    CSettingsStore store(m_path);
    store.SetText("Keep Alive", "Ping Host", "a");
    EXPECT_EQ(store.GetText("KEEP ALIVE", "ping host", ""), "a");
    EXPECT_TRUE(store.HasValue("keep alive", "PING HOST"));
    store.SetText("keep alive", "PING HOST", "b");
    store.SetNumber("KEEP ALIVE", "protocol", 2);
    // Writing under another case changes the existing line and keeps its first spelling, and
    // "protocol" joins the section already there instead of opening a second one.
    EXPECT_EQ(ReadWholeFile(m_path),
              "; Tarnwick settings\n\n[Keep Alive]\nPing Host=sz:b\nprotocol=dword:2\n");
    store.DeleteValue("Keep alive", "Ping HOST");
    EXPECT_FALSE(store.HasValue("Keep Alive", "Ping Host"));
    store.DeleteSection("KEEP alive");
    EXPECT_FALSE(store.HasValue("Keep Alive", "Protocol"));
    // Bytes beyond ASCII compare exactly.
    store.SetText("S", "\xc3\xbc", "1");
    // These are the small and the capital form of the same letter in UTF-8. Only A to Z are
    // folded, so they are two different names.
    EXPECT_FALSE(store.HasValue("S", "\xc3\x9c"));
}

TEST_F(SettingsStoreTest, DeletesPersistAndLeaveOthers) {
    {
        CSettingsStore store(m_path);
        store.SetText("RAS", "Connection", "x");
        store.SetText("RAS", "Last Used Connection", "y");
        store.SetText("Window", "Top", "1");
        store.SetText("Window", "Left", "2");
        store.DeleteValue("Window", "Top");
        // Deleting a missing value, or from a missing section, has no effect on the values that
        // remain.
        store.DeleteValue("Window", "Missing");
        store.DeleteValue("Missing", "Top");
        store.DeleteSection("RAS");
    }
    CSettingsStore reread(m_path);
    EXPECT_FALSE(reread.HasValue("RAS", "Connection"));
    EXPECT_FALSE(reread.HasValue("RAS", "Last Used Connection"));
    EXPECT_FALSE(reread.HasValue("Window", "Top"));
    EXPECT_EQ(reread.GetText("Window", "Left", ""), "2");
}

// Both objects are made before the file exists. Each write must start from what the file holds at
// that moment: if the last one wrote only what its own object knew, the "Time" section would be
// gone.
TEST_F(SettingsStoreTest, TwoStoresOnOneFileKeepEachOthersChanges) {
    CSettingsStore first(m_path);
    CSettingsStore second(m_path);
    first.SetText("Ping", "Address", "a");
    second.SetText("Time", "Address", "b");
    first.SetNumber("Ping", "Timeout", 3);
    CSettingsStore reread(m_path);
    EXPECT_EQ(reread.GetText("Ping", "Address", ""), "a");
    EXPECT_EQ(reread.GetText("Time", "Address", ""), "b");
    EXPECT_EQ(reread.GetNumber("Ping", "Timeout", 0), 3);
}

// A store remembers what it handed out. The window reads 5, the other program writes 9, and the
// window storing 5 again counts as no change, so 9 stays.
TEST_F(SettingsStoreTest, StoringWhatWasReadKeepsAnotherProgramsChange) {
    WriteWholeFile(m_path, "[Ping]\nTimeout=dword:5\nRecent List=sz:a;\n");
    CSettingsStore window(m_path);
    const std::int32_t timeout = window.GetNumber("Ping", "Timeout", 15);
    const std::string recent = window.GetText("Ping", "Recent List", "");
    // The value is missing, so the default 1000 is returned. Storing that 1000 later also counts
    // as unchanged, and the 200 written meanwhile survives.
    const std::int32_t missing = window.GetNumber("Ping", "Delay", 1000);
    {
        CSettingsStore cli(m_path);
        cli.SetNumber("Ping", "Timeout", 9);
        cli.SetText("Ping", "Recent List", "b;a;");
        cli.SetNumber("Ping", "Delay", 200);
    }
    // The window stores its values at its end, changed or not; only the changed one is written.
    window.SetNumber("Ping", "Timeout", timeout);
    window.SetText("Ping", "Recent List", recent);
    window.SetNumber("Ping", "Delay", missing);
    window.SetNumber("Ping", "Packet Size", 64);
    CSettingsStore reread(m_path);
    EXPECT_EQ(reread.GetNumber("Ping", "Timeout", 0), 9);
    EXPECT_EQ(reread.GetText("Ping", "Recent List", ""), "b;a;");
    EXPECT_EQ(reread.GetNumber("Ping", "Delay", 0), 200);
    EXPECT_EQ(reread.GetNumber("Ping", "Packet Size", 0), 64);
    // A value this program changed again is written again, over the other program's.
    window.SetNumber("Ping", "Timeout", 3);
    EXPECT_EQ(CSettingsStore(m_path).GetNumber("Ping", "Timeout", 0), 3);
}

// Another program that holds the lock of the folder is waited for; what it wrote meanwhile
// stays.
TEST_F(SettingsStoreTest, AWriteWaitsForTheLockOfAnotherProgram) {
    CSettingsStore store(m_path);
    store.SetText("A", "mine", "1");
    // The lock is on the folder, not on the settings file. flock belongs to the open description,
    // so this descriptor holds up the store even inside the same process.
    const int folder = open(m_folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(flock(folder, LOCK_EX), 0);
    // Started only after the ASSERT lines, since leaving the test with a thread not yet joined
    // would end the process. The added line falls into "[A]", the only section of the file.
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        WriteWholeFile(m_path, ReadWholeFile(m_path) + "theirs=sz:2\n");
        flock(folder, LOCK_UN);
    });
    const auto start = std::chrono::steady_clock::now();
    store.SetText("A", "mine", "3");
    const auto waited = std::chrono::steady_clock::now() - start;
    // Joined before the folder is closed, because the thread still uses that descriptor to unlock.
    other.join();
    close(folder);
    // The bound is below the 300 ms of sleep because the thread may have slept for a while before
    // the start time was taken.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    CSettingsStore reread(m_path);
    EXPECT_EQ(reread.GetText("A", "mine", ""), "3");
    // Finding both values shows that the store reads the file after it gets the lock; reading
    // before the wait would have lost this line.
    EXPECT_EQ(reread.GetText("A", "theirs", ""), "2");
}

TEST_F(SettingsStoreTest, HandEditDuringARunStays) {
    CSettingsStore run(m_path);
    run.SetNumber("Ping", "Timeout", 5);
    const std::int32_t timeout = run.GetNumber("Ping", "Timeout", 15);
    WriteWholeFile(m_path, "; edited\n[Ping]\nTimeout = 7\n");
    // Stores the 5 read earlier. It equals what this run was given, so the 7 typed meanwhile
    // stays, with the blanks around its equals sign.
    run.SetNumber("Ping", "Timeout", timeout);
    run.SetNumber("Ping", "Delay", 10);
    EXPECT_EQ(ReadWholeFile(m_path), "; edited\n[Ping]\nTimeout = 7\nDelay=dword:10\n");
}

TEST_F(SettingsStoreTest, DeleteRemovesEveryLineTheReaderWouldTake) {
    // In the first case, removing only b=1 would let b=2 take its place as the first match. The
    // second spreads the name over two blocks and two spellings; both lines go, but the section
    // lines stay.
    const std::pair<const char*, const char*> cases[] = {
        {"[a]\nb=1\nb=2\nc=3\n", "[a]\nc=3\n"},
        {"[a]\nb=1\n[x]\ny=1\n[A]\nB=sz:2\nc=3\n", "[a]\n[x]\ny=1\n[A]\nc=3\n"},
        {"[a]\nb=dword:x\nb=1\n", "[a]\nb=dword:x\n"},  // a line that does not parse stays
        {"[a]\n; b=1\nb=1\n", "[a]\n; b=1\n"},
    };
    for (const auto& [before, after] : cases) {
        WriteWholeFile(m_path, before);
        CSettingsStore store(m_path);
        store.DeleteValue("a", "b");
        EXPECT_FALSE(store.HasValue("a", "b")) << before;
        EXPECT_EQ(ReadWholeFile(m_path), after) << before;
        // Asked of the object above and of a new store here, since a duplicate left in the file
        // would only show on a fresh read.
        EXPECT_FALSE(CSettingsStore(m_path).HasValue("a", "b")) << before;
    }
}

TEST_F(SettingsStoreTest, AWriteLargerThanTheReaderTakesIsRefused) {
    CSettingsStore store(m_path);
    store.SetText("Old", "Value", "kept");
    const std::string before = ReadWholeFile(m_path);
    testing::internal::CaptureStderr();
    // The text alone is as long as the limit, so with the section and name around it the file
    // would exceed it.
    store.SetText("New", "Value", std::string(16 * 1024 * 1024, 'x'));
    store.SetText("New", "Other", std::string(16 * 1024 * 1024, 'y'));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadWholeFile(m_path), before);
    // The refused value is not kept in memory either, so the object goes on agreeing with the
    // file.
    EXPECT_FALSE(store.HasValue("New", "Value"));
    EXPECT_NE(said.find("larger than 16 MiB"), std::string::npos) << said;
    EXPECT_EQ(said.find("larger", said.find("larger") + 1), std::string::npos) << "said once";
    // Just under the limit is written and reads back.
    const std::size_t room = 16 * 1024 * 1024 - before.size() - 64;
    store.SetText("New", "Value", std::string(room, 'x'));
    EXPECT_EQ(CSettingsStore(m_path).GetText("New", "Value", "").size(), room);
}

TEST_F(SettingsStoreTest, AnExistingFileKeepsItsModeAndAReadOnlyOneIsNotWritten) {
    CSettingsStore(m_path).SetText("A", "B", "1");
    ASSERT_EQ(chmod(m_path.c_str(), 0640), 0);
    CSettingsStore(m_path).SetText("A", "B", "2");
    struct stat info {};
    ASSERT_EQ(stat(m_path.c_str(), &info), 0);
    // A file the store creates gets 0600, so 0640 shows that a rewrite takes over the mode it
    // finds.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // The folder stays writable and the test also runs as root, so the refusal has to follow from
    // the file's mode and not from a write that fails.
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    const std::string before = ReadWholeFile(m_path);
    testing::internal::CaptureStderr();
    CSettingsStore store(m_path);
    store.SetText("A", "B", "3");
    store.SetText("A", "C", "4");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadWholeFile(m_path), before);
    ASSERT_EQ(stat(m_path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
    EXPECT_NE(said.find("is read-only"), std::string::npos) << said;
    EXPECT_EQ(said.find("read-only", said.find("read-only") + 1), std::string::npos) << said;
}

TEST_F(SettingsStoreTest, NewFilesAKillLeftBehindAreRemovedAtTheNextWrite) {
    CSettingsStore(m_path).SetText("A", "B", "1");
    // Only this name is the settings file's own name, ".new-" and six characters. The next has
    // four after the dash and the third belongs to another file, so both must stay.
    WriteWholeFile(m_path + ".new-Ab12Cd", "[cut");
    WriteWholeFile(m_path + ".new-keep", "not one of ours");
    WriteWholeFile(m_folder + "/Other.conf.new-Ab12Cd", "not one of ours");
    CSettingsStore(m_path).SetText("A", "B", "2");
    EXPECT_EQ(FolderEntries(m_folder),
              (std::vector<std::string>{"Other.conf.new-Ab12Cd", "Tarnwick.conf",
                                        "Tarnwick.conf.new-keep"}));
}

TEST_F(SettingsStoreTest, SymbolicLinkStaysALink) {
    const std::string target = m_folder + "/real.conf";
    WriteWholeFile(target, "[A]\nB=dword:1\n");
    // The link's target is relative and so counts from the link's folder, not from the working
    // directory.
    ASSERT_EQ(symlink("real.conf", m_path.c_str()), 0);
    CSettingsStore store(m_path);
    store.SetNumber("A", "C", 2);
    // Renaming a new file onto this path would replace the link itself, so the store has to write
    // to the file the link leads to.
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_EQ(CSettingsStore(target).GetNumber("A", "C", 0), 2);
    EXPECT_EQ(CSettingsStore(target).GetNumber("A", "B", 0), 1);
    EXPECT_EQ(FolderEntries(m_folder), (std::vector<std::string>{"Tarnwick.conf", "real.conf"}));
}

// --- Failed writes: the old file stays, the object keeps its values ----------------------------

TEST_F(SettingsStoreTest, FileInPlaceOfTheFileIsLeftAlone) {
    // A folder, not a file, takes the settings file's place here. The file put inside it shows
    // whether its contents were touched.
    ASSERT_TRUE(fs::create_directory(m_path));
    WriteWholeFile(m_path + "/inside", "x");
    CSettingsStore store(m_path);
    store.SetText("Version", "", "2.5 beta 3");
    EXPECT_FALSE(store.HasValue("Version", ""));
    EXPECT_TRUE(fs::is_directory(m_path));
    EXPECT_EQ(ReadWholeFile(m_path + "/inside"), "x");
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"Tarnwick.conf"});
}

TEST_F(SettingsStoreTest, FolderThatCannotBeCreatedLosesTheWrite) {
    // No folder can be made under /proc, not even by root, so this failure needs no skip.
    CSettingsStore store("/proc/tarnwick-settings-test/Tarnwick.conf");
    store.SetNumber("Window", "Expanded Height", 1);
    EXPECT_EQ(store.GetNumber("Window", "Expanded Height", 420), 420);
    EXPECT_FALSE(fs::exists("/proc/tarnwick-settings-test"));
}

TEST_F(SettingsStoreTest, WriteCutShortKeepsTheOldFile) {
    // The limit on file size makes the write of the temporary file fail half-way, also for root.
    {
        CSettingsStore store(m_path);
        store.SetText("Old", "Value", "kept");
    }
    const std::string before = ReadWholeFile(m_path);
    CSettingsStore store(m_path);

    struct rlimit oldLimit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    struct rlimit small = oldLimit;
    // Only the soft limit is lowered, so it can be raised again afterwards. The existing file of
    // 41 bytes fits into 64, while the new one, with its text of 1000, does not.
    small.rlim_cur = 64;
    // By default this signal ends the process. Ignored, it lets the write return an error that the
    // store can handle.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store.SetText("New", "Value", std::string(1000, 'x'));
    // The limit goes back first and the handler second; in the other order a write in between
    // could still end the process. Both come before the checks, which may print.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadWholeFile(m_path), before);
    EXPECT_FALSE(store.HasValue("New", "Value"));
    EXPECT_EQ(store.GetText("Old", "Value", ""), "kept");
    // The half-written temporary file has to be removed after the failure.
    EXPECT_EQ(FolderEntries(m_folder), std::vector<std::string>{"Tarnwick.conf"});
}

TEST_F(SettingsStoreTest, ReadOnlyFolderKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    CSettingsStore(m_path).SetText("Old", "Value", "kept");
    const std::string before = ReadWholeFile(m_path);
    // Without write permission on the folder no new file can be made in it, although the settings
    // file itself is still writable. That its bytes stay the same shows that the store does not
    // fall back to writing into it directly.
    ASSERT_EQ(chmod(m_folder.c_str(), 0500), 0);
    CSettingsStore store(m_path);
    store.SetText("Old", "Value", "changed");
    chmod(m_folder.c_str(), 0700);
    EXPECT_EQ(ReadWholeFile(m_path), before);
    EXPECT_EQ(store.GetText("Old", "Value", ""), "kept");
}

TEST_F(SettingsStoreTest, UnreadableFileIsNeverOverwritten) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
    WriteWholeFile(m_path, "[Old]\nValue=sz:kept\n");
    // The owner may write this file but not read it, so the refusal must come from the failed
    // read: writing anyway would drop contents the store never saw.
    ASSERT_EQ(chmod(m_path.c_str(), 0200), 0);
    CSettingsStore store(m_path);
    EXPECT_FALSE(store.HasValue("Old", "Value"));
    store.SetText("New", "Value", "x");
    chmod(m_path.c_str(), 0600);
    EXPECT_EQ(ReadWholeFile(m_path), "[Old]\nValue=sz:kept\n");
}

TEST(SettingsStoreDefaultPathTest, FollowsXdgConfigHome) {
    CScopedEnv home("HOME", "/home/someone");
    {
        CScopedEnv config("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(CSettingsStore::DefaultPath(), "/xdg/config/Quorvane/Tarnwick.conf");
    }
    // A null, an empty and a relative value all fall back to .config under HOME. The cast gives
    // the list a single element type, which the loop needs to deduce it.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        CScopedEnv config("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(CSettingsStore::DefaultPath(), "/home/someone/.config/Quorvane/Tarnwick.conf");
    }
}

}  // namespace
}  // namespace platform
