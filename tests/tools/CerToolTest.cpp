// kestro-cer: the edit distance of the sent text to the best stretch of the decoded one.
#include "TempHome.h"
#include "ToolProcess.h"

#include <gtest/gtest.h>

// Each case goes through the built tool, and its whole stdout must be the one line.
TEST(CerTool, ScoresTheSentTextAgainstTheBestStretchOfTheDecodedOne) {
    const struct {
        const char* what;
        QByteArray sent, decoded;
        // CER is DIST over REFLEN to four places: one edit in the 11 characters of "hello world"
        // gives 1/11 = 0.0909, and "hello" against nothing gives 5/5 = 1.0000. START and END are
        // offsets in the decoded text, and "rMt " puts the stretch at 4 to 15.
        const char* line; // CER DIST REFLEN START END
    } cases[] = {
        {"identical", "hello world", "hello world", "0.0000 0 11 0 11"},
        {"one substitution", "hello world", "hellx world", "0.0909 1 11 0 11"},
        {"one character lost", "hello world", "helo world", "0.0909 1 11 0 10"},
        {"one character extra", "hello world", "hello  world", "0.0909 1 11 0 12"},
        {"junk before and after is free", "hello world", "rMt hello world\n73 e",
         "0.0000 0 11 4 15"},
        {"empty decode", "hello", "", "1.0000 5 5 0 0"},
        {"nothing sent", "", "abc", "0.0000 0 0 0 0"},
        {"CR LF and a lone CR read as LF", "ab\r\ncd\ref", "ab\ncd\nef", "0.0000 0 8 0 8"},
        {"STX, EOT and NUL are dropped", "cq de k", QByteArray("\r\x02\rcq d\0e k\r\x04\r", 13),
         "0.0000 0 7 2 9"},
        // An equally good shorter stretch wins: "caf" with one loss ends at 3.
        {"a UTF-8 character is one character", "caf\xc3\xa9", "cafe", "0.2500 1 4 0 3"},
        {"a byte that is no UTF-8 is one character", "caf\xc3\xa9", "caf\xe9", "0.2500 1 4 0 3"},
    };
    // All cases share one home, and each overwrites both files before its run.
    TempHome home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        home.write("sent.txt", c.sent);
        home.write("decoded.txt", c.decoded);
        const ToolRun run =
            runTool("kestro-cer", {home.file("sent.txt"), home.file("decoded.txt")});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(run.out.toStdString(), std::string(c.line) + "\n");
    }
}

TEST(CerTool, BadUseFailsWithOneLineNamingTheFault) {
    TempHome home;
    home.write("sent.txt", "hello");
    // A missing file is tried in each argument position, so both are opened and checked. The home
    // directory is a path that exists but is no regular file.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{}, "usage: kestro-cer SENT.txt DECODED.txt"},
        {{home.file("sent.txt")}, "usage:"},
        {{home.file("sent.txt"), home.file("missing.txt")}, "missing.txt: cannot open"},
        {{home.file("missing.txt"), home.file("sent.txt")}, "missing.txt: cannot open"},
        {{home.file("sent.txt"), home.path()}, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        expectRefusal(runTool("kestro-cer", c.args), "kestro-cer", c.says);
    }
}
