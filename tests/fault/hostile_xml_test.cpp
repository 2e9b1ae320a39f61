// SPDX-License-Identifier: GPL-2.0-or-later
// Localization files built to hurt: huge, deeply nested, entity bombs and external entities.
// The rewrite must finish without crashing, within a bounded amount of memory and stack, and
// must never read or fetch anything the file points at.
#include "export/localization_import.h"
#include "tests/fault/fault_support.h"
#include "tests/support/nested_xml.h"

#include <arpa/inet.h>
#include <expat.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <ostream>
#include <string>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvane::fault {
namespace {

// Writes difficult XML documents into a temporary DE folder, runs import_to_de_from_rows over it
// and checks the reported counts, the file left behind and the side effects. Documents that could
// exhaust memory or stack are imported in a forked child, which hands back the counts as text
// together with its exit state and peak memory. The external entity cases run in the test process,
// with a file watch and a loopback listener set up before the import and questioned after it. Each
// document holds a string the rows may or may not match, which decides between a rewritten and an
// untouched file.
constexpr std::string_view DE_FOLDER = "Mod/ModuleData/Languages/DE";
constexpr std::uint64_t MB = 1024 * 1024;
// The stack a Windows main thread gets; the users run the program there.
constexpr rlim_t SMALL_STACK = 1 * MB;

#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t MEMORY_FACTOR = 3; // AddressSanitizer's own overhead
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr std::uint64_t MEMORY_FACTOR = 3;
#else
constexpr std::uint64_t MEMORY_FACTOR = 1;
#endif
#else
constexpr std::uint64_t MEMORY_FACTOR = 1;
#endif

// Generous: several copies of the file in memory at once, plus the process itself.
std::uint64_t memory_bound(std::uint64_t file_bytes) {
    // A 263 MB file may use 8 * 263 + 200 = 2304 MB, or three times that under AddressSanitizer.
    // For a file of a few kilobytes the fixed 200 MB is practically the whole bound.
    return MEMORY_FACTOR * (8 * file_bytes + 200 * MB);
}

// The key joins the file path below the root and the string id with two colons, as in
// Mod/ModuleData/Languages/DE/strings.xml::s7. The source text in the middle stays empty.
Rows translation_for(std::string_view id, std::string_view text) {
    return {{std::string(DE_FOLDER) + "/strings.xml::" + std::string(id), "", std::string(text)}};
}

// A child can hand back only text, so both counts are packed into one string that the tests
// compare whole.
std::string outcome_text(const ImportOutcome& outcome) {
    return "files=" + std::to_string(outcome.files) + " strings=" + std::to_string(outcome.strings);
}

// Deepest element nesting of a well-formed document, or -1 when expat rejects it.
long parsed_depth(const std::string& xml) {
    struct Depth {
        long current = 0;
        long deepest = 0;
    } depth;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &depth);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char*, const XML_Char**) {
            // The counter rises before the comparison, so the root element counts as 1 and a child
            // directly below it as 2. The end handler takes the level off again.
            auto* d = static_cast<Depth*>(data);
            d->deepest = std::max(d->deepest, ++d->current);
        },
        [](void* data, const XML_Char*) { --static_cast<Depth*>(data)->current; });
    // The whole document is passed as one final buffer, so an element left open at the end is an
    // error and yields -1 instead of a depth.
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok ? depth.deepest : -1;
}

class HostileXml : public ::testing::Test {
protected:
    // Must stay the first member: root is built from it and file from root, in order of
    // declaration. The folders themselves are not created here.
    TempDir dir;
    fs::path root = dir / "Modules_new";
    fs::path file = root / DE_FOLDER / "strings.xml";
};

TEST_F(HostileXml, HugeFileIsRewrittenWithinBoundedMemory) {
    // Each line takes 270 bytes plus the digits of its number, about 276 bytes on average. A
    // million of them make roughly 263 MB, just above the 250 MB asserted below.
    constexpr std::size_t STRINGS = 1'000'000;
    const std::string filler(240, 'w');
    fs::create_directories(file.parent_path());
    {
        // The enclosing block closes the stream, so everything is flushed before the size is taken
        // and the child opens the file.
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<base>\n  <strings>\n";
        for (std::size_t i = 0; i < STRINGS; ++i) {
            out << "    <string id=\"s" << i << "\" text=\"" << filler << "\" />\n";
        }
        out << "  </strings>\n</base>\n";
    }
    const std::uint64_t size = fs::file_size(file);
    ASSERT_GT(size, 250 * MB);

    // The child gives a peak memory figure of its own, and a death by signal becomes a failed
    // assertion instead of ending the test runner.
    const ChildResult child = run_in_child(
        [&] { return outcome_text(import_to_de_from_rows(root, translation_for("s7", "Loď"))); });

    ASSERT_TRUE(child.exited) << "died of signal " << child.signal;
    EXPECT_EQ(child.report, "files=1 strings=1");
    RecordProperty("file_mb", std::to_string(size / MB));
    RecordProperty("peak_rss_mb", std::to_string(child.peak_rss_bytes / MB));
    EXPECT_LT(child.peak_rss_bytes, memory_bound(size))
        << "peak " << child.peak_rss_bytes / MB << " MB for a " << size / MB << " MB file";
    std::ifstream rewritten(file, std::ios::binary);
    // The first 4096 bytes are enough: s7 is the eighth string, and eight lines of 271 bytes plus
    // the header come to about 2.2 KB.
    std::string head(4096, '\0');
    rewritten.read(head.data(), static_cast<std::streamsize>(head.size()));
    // The input was written with double quotes in its declaration, so single quotes here show that
    // the file was serialized again.
    EXPECT_TRUE(head.starts_with("<?xml version='1.0' encoding='utf-8'?>\n<base>")) << head;
    EXPECT_NE(head.find("id=\"s7\" text=\"Loď\""), std::string::npos);
}

struct DeepCase {
    const char* name;
    bool nest_inside_strings; // there, a matching string makes the file be written back
    const char* expected_outcome;
};

void PrintTo(const DeepCase& deep, std::ostream* out) {
    *out << deep.name;
}

class DeeplyNestedXml : public HostileXml, public ::testing::WithParamInterface<DeepCase> {};

TEST_P(DeeplyNestedXml, NoStackOverflow) {
    constexpr long LEVELS = 100'000;
    const std::string nest = testing::nested_elements("n", LEVELS, "deep");
    // The nest stands either inside strings, after the matching string, or directly under base
    // ahead of strings. In the second layout the importer has to get past the nest before it
    // reaches any string.
    const std::string strings = "<strings><string id=\"a\" text=\"old\"/>" +
                                (GetParam().nest_inside_strings ? nest : "") + "</strings>";
    const std::string original =
        "<base>" + (GetParam().nest_inside_strings ? "" : nest) + strings + "</base>";
    write_file(file, original);
    // The id "missing" occurs nowhere in the document, so the second layout has nothing to replace
    // and the file must keep its exact bytes.
    const Rows rows = GetParam().nest_inside_strings ? translation_for("a", "nové")
                                                     : translation_for("missing", "nic");
    ChildLimits limits;
    // 1 MB spread over 100,000 levels is about 10 bytes per level, less than any stack frame, so
    // code that recurses once per element on the main thread cannot get through.
    limits.stack = SMALL_STACK;

    const ChildResult child =
        run_in_child([&] { return outcome_text(import_to_de_from_rows(root, rows)); }, limits);

    // A stack overflow ends the child with a signal, which shows up here as not exited rather than
    // as a wrong report.
    ASSERT_TRUE(child.exited) << "died of signal " << child.signal << " (stack overflow?)";
    EXPECT_EQ(child.report, GetParam().expected_outcome);
    const std::string after = read_file(file);
    if (GetParam().nest_inside_strings) {
        // base and strings enclose the nest and add two levels, so 100,000 nested elements give a
        // depth of 100,002.
        EXPECT_EQ(parsed_depth(after), LEVELS + 2) << "the rewritten file lost its nesting";
        EXPECT_NE(after.find("text=\"nové\""), std::string::npos);
    } else {
        EXPECT_EQ(after, original);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, DeeplyNestedXml,
    ::testing::Values(DeepCase{"InsideStringsAndRewritten", true, "files=1 strings=1"},
                      DeepCase{"BeforeStringsAndUntouched", false, "files=0 strings=0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileXml, BillionLaughsIsSkippedWithinBoundedMemory) {
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE base [\n  <!ENTITY lol0 \"lol\">\n";
    // Each entity refers ten times to the one before it. lol0 is 3 bytes and lol1 is 30, so lol10
    // would expand to 30 billion bytes from a document of about a kilobyte.
    for (int level = 1; level <= 10; ++level) {
        xml += "  <!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) {
            xml += "&lol" + std::to_string(level - 1) + ";";
        }
        xml += "\">\n";
    }
    xml += "]>\n<base><strings><string id=\"a\" text=\"&lol10;\"/></strings></base>\n";
    write_file(file, xml);

    const ChildResult child = run_in_child(
        [&] { return outcome_text(import_to_de_from_rows(root, translation_for("a", "x"))); });

    ASSERT_TRUE(child.exited) << "died of signal " << child.signal;
    // The id matches the row, yet the file must be left out of both counts, because its text needs
    // the expansion.
    EXPECT_EQ(child.report, "files=0 strings=0");
    RecordProperty("peak_rss_mb", std::to_string(child.peak_rss_bytes / MB));
    // For so small a file this allows little more than 200 MB, far below the size of the expanded
    // text.
    EXPECT_LT(child.peak_rss_bytes, memory_bound(xml.size())) << child.peak_rss_bytes / MB << " MB";
    EXPECT_EQ(read_file(file), xml);
}

// Notices any open or read of a file, by anyone, from the moment it is constructed.
class AccessWatch {
public:
    // The file must exist already, otherwise no watch is added and watching() stays false. Without
    // IN_NONBLOCK, touched() would hang whenever nothing had happened.
    explicit AccessWatch(const fs::path& file) : fd_(::inotify_init1(IN_NONBLOCK)) {
        watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_ACCESS) >= 0;
    }
    bool watching() const { return watching_; }
    ~AccessWatch() { ::close(fd_); }
    bool touched() const {
        char buffer[4096];
        // Reading takes the events out of the queue, so a second call reports only what happened
        // since the first.
        return ::read(fd_, buffer, sizeof buffer) > 0;
    }

private:
    int fd_;
    bool watching_ = false;
};

// A TCP port on the loopback that records whether anyone connected.
class Listener {
public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
        // The port is left at zero, which lets the kernel pick a free one; getsockname then reads
        // back the number chosen.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 8);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(fd_); }
    int port() const { return port_; }
    bool contacted() const {
        // The kernel completes connections into the backlog by itself, so a client that came
        // during the import is still found here afterwards. The socket is non-blocking, so with no
        // client accept returns -1 at once. Each call takes one connection off the queue.
        const int connection = ::accept(fd_, nullptr, nullptr);
        if (connection >= 0) {
            ::close(connection);
        }
        return connection >= 0;
    }

private:
    int fd_;
    int port_ = 0;
};

// Stands only in the file the documents point at, so finding it in the rewritten XML would prove
// that the file's contents were pulled in.
constexpr std::string_view MARKER = "SECRET-CONTENT-7f3a";

struct ExternalCase {
    const char* name;
    // Builds the document from the local file's path and the listener's URL.
    std::string (*document)(const std::string& local_file, const std::string& url);
    bool rewritten; // the string matches and nothing unresolved stands in the content
};

// The first two cases use the external entity in the content, where it cannot be resolved, so the
// file is skipped. The last two name an external resource only in the DOCTYPE; the content is
// complete without it and the string is replaced.
const ExternalCase EXTERNAL_CASES[] = {
    {"EntityFromLocalFile",
     [](const std::string& local, const std::string&) {
         return "<!DOCTYPE base [<!ENTITY ext SYSTEM \"file://" + local +
                "\">]>\n"
                "<base><strings><string id=\"a\" text=\"old\"/>&ext;</strings></base>";
     },
     false},
    {"EntityFromHttpUrl",
     [](const std::string&, const std::string& url) {
         return "<!DOCTYPE base [<!ENTITY ext SYSTEM \"" + url +
                "\">]>\n"
                "<base><strings><string id=\"a\" text=\"old\"/>&ext;</strings></base>";
     },
     false},
    {"ExternalDtdFromLocalFile",
     [](const std::string& local, const std::string&) {
         return "<!DOCTYPE base SYSTEM \"" + local +
                "\">\n"
                "<base><strings><string id=\"a\" text=\"old\"/></strings></base>";
     },
     true},
    {"ParameterEntityFromHttpUrl",
     [](const std::string&, const std::string& url) {
         // The parameter entity is referenced inside the DOCTYPE itself, so a parser that loads
         // such entities would contact the URL before it reaches base.
         return "<!DOCTYPE base [<!ENTITY % ext SYSTEM \"" + url +
                "\"> %ext;]>\n"
                "<base><strings><string id=\"a\" text=\"old\"/></strings></base>";
     },
     true},
};

void PrintTo(const ExternalCase& external, std::ostream* out) {
    *out << external.name;
}

class ExternalEntityXml : public HostileXml, public ::testing::WithParamInterface<ExternalCase> {};

TEST_P(ExternalEntityXml, NothingIsReadOrFetched) {
    const fs::path secret = dir / "secret.txt";
    write_file(secret, std::string(MARKER));
    Listener listener;
    // Nothing answers HTTP on this port; the connection attempt alone is what counts as a fetch.
    const std::string url = "http://127.0.0.1:" + std::to_string(listener.port()) + "/ext.dtd";
    const std::string original = GetParam().document(secret.string(), url);
    write_file(file, original);
    // Created only after the secret file is written, since that write opens the file and would
    // otherwise count as a touch.
    AccessWatch watch(secret);
    // Without a working watch and a real port, the two checks after the import would pass without
    // having observed anything.
    ASSERT_TRUE(watch.watching()) << "inotify is needed to notice a read";
    ASSERT_NE(listener.port(), 0) << "no loopback port to notice a fetch";

    const ImportOutcome outcome = import_to_de_from_rows(root, translation_for("a", "nové"));

    EXPECT_FALSE(watch.touched()) << "the local file was opened";
    EXPECT_FALSE(listener.contacted()) << "the URL was fetched";
    const std::string after = read_file(file);
    EXPECT_EQ(after.find(MARKER), std::string::npos);
    if (GetParam().rewritten) {
        EXPECT_EQ(outcome_text(outcome), "files=1 strings=1");
        EXPECT_NE(after.find("text=\"nové\""), std::string::npos);
    } else {
        EXPECT_EQ(outcome_text(outcome), "files=0 strings=0");
        EXPECT_EQ(after, original) << "a file with an entity that cannot be expanded is skipped";
    }
}

INSTANTIATE_TEST_SUITE_P(Entities, ExternalEntityXml, ::testing::ValuesIn(EXTERNAL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorvane::fault
