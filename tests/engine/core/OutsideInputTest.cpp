// Reading and quoting what comes from outside: excerpts of huge or deep values, control
// characters in messages, JSON errors with their place, and files that are not plain files.
#include "engine/core/JsonText.h"
#include "engine/core/MessageText.h"
#include "engine/core/TextFile.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

namespace cw {
namespace {

nlohmann::json Nested(int depth) {
    return ParseJsonText(std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']'));
}

TEST(Excerpt, QuotesTheStartOfAnyValueShortlyAtAnyDepth) {
    EXPECT_EQ(Excerpt(nlohmann::json::parse(R"({"a": [1, true, null, "x"]})")), R"({"a": [1, true, null, "x"]})");
    const std::string deep = Excerpt(Nested(100'000));
    EXPECT_EQ(deep, std::string(60, '[') + "...");
    const std::string wide = Excerpt(nlohmann::json(std::string(10'000, 'z')));
    EXPECT_LT(wide.size(), 70u);
    EXPECT_EQ(wide.substr(wide.size() - 3), "...");
    // Bytes that are not UTF-8 and control characters are spelt out, never copied raw.
    EXPECT_EQ(Excerpt(nlohmann::json(std::string("a\xFF\x01\"b", 5))), R"("a\xFF\x01\"b")");
}

TEST(EscapeControls, SpellsOutControlCharactersOnce) {
    const std::string raw("name\0tail\n\x7F", 11);
    const std::string escaped = EscapeControls(raw);
    EXPECT_EQ(escaped, "name\\x00tail\\n\\x7F");
    EXPECT_EQ(EscapeControls(escaped), escaped);
    EXPECT_EQ(EscapeControls("caf\xC3\xA9"), "caf\xC3\xA9") << "UTF-8 passes as it is";
}

TEST(ParseJsonText, ErrorsSayLineAndColumn) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    const Case cases[] = {
        {"{\n  \"a\": 1e99999\n}", "line 2, column"},
        {"{\n  \"a\": 1e99999\n}", "number overflow"},
        {"[1,\n 2,\n ]", "line 3, column 2"},
        {"", "line 1, column"},
        {"{\"a\": \"x\x01\"}", "U+0001"},
    };
    for (const Case& c : cases) {
        try {
            ParseJsonText(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const JsonTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find("[json.exception"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ParseJsonText(R"({"a": [1, 2.5, "x"]})")["a"][1], 2.5);
}

// A key written twice in one object is refused naming the key and the object's place, wherever it
// sits; the same key in two different objects is fine.
TEST(ParseJsonText, AKeyWrittenTwiceInOneObjectIsRefusedNamingIt) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"a": 1, "a": 2})", "the top: the key \"a\" appears twice in one object"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "T", "fields": {"x": 1, "y": 2, "x": 3}}]}]})",
         "\"objects/1/components/0/fields\": the key \"x\" appears twice in one object"},
        {R"([[], [{"k": null, "k": null}]])", "\"1/0\": the key \"k\""},
    };
    for (const auto& c : cases) {
        try {
            ParseJsonText(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const JsonTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ParseJsonText(R"({"a": {"x": 1}, "b": {"x": 2}, "x": [{"x": 3}, {"x": 4}]})")["x"][1]["x"], 4);
}

TEST(DumpJsonLine, WritesBadUtf8AsReplacementCharacters) {
    EXPECT_EQ(DumpJsonLine(nlohmann::json{{"name", std::string("Bo\xFF")}}), "{\"name\":\"Bo\xEF\xBF\xBD\"}");
}

class ReadTextFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(ReadTextFileTest, ReadsAPlainFileWhole) {
    std::ofstream(dir.path / "a.json") << "[1, 2]";
    EXPECT_EQ(ReadTextFile(dir.path / "a.json"), "[1, 2]");
}

// A FIFO, a device or a folder is refused at once (a FIFO would block for ever, /dev/zero never
// ends), and so is a file above the limit.
TEST_F(ReadTextFileTest, RefusesWhatIsNotAPlainFileOfReasonableSize) {
    const auto fifo = dir.path / "ads.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(dir.path / "big.json") << std::string(2000, ' ');
    struct Case {
        std::filesystem::path file;
        const char* mentions;
    };
    const Case cases[] = {
        {fifo, "a FIFO"},
        {"/dev/zero", "a character device"},
        {dir.path, "a folder"},
        {dir.path / "big.json", "larger than the 1000 bytes"},
        {dir.path / "missing.json", "No such file"},
    };
    for (const Case& c : cases) {
        try {
            ReadTextFile(c.file, 1000);
            ADD_FAILURE() << "read " << c.file;
        } catch (const TextFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace cw
