// Reading session scripts: what each good line becomes, and the line number and reason for a bad
// one.
#include <gtest/gtest.h>

#include "platform/automation/script.h"
#include "platform/user/user.h"

namespace platform {
namespace {

// Feeds short scripts to ParseScript and checks the commands or the error text that come back.
// Good single lines go through ParseOne, which expects exactly one command and returns a default
// one if there is none, so a failed parse is reported without reading from an empty vector. Bad
// lines call the parser directly, since there a false result and a message are what is wanted. The
// last test covers a script of several lines.
ScriptCommand ParseOne(const std::string& line) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    EXPECT_TRUE(ParseScript(line, &cmds, &error)) << line << ": " << error;
    EXPECT_EQ(cmds.size(), 1u) << line;
    return cmds.empty() ? ScriptCommand() : cmds[0];
}

TEST(ParseScript, GoodLines) {
    // A row gives a value for each field it checks, so whatever the line does not set is also
    // checked to be zero or empty.
    struct Case {
        const char* line;
        ScriptOp op;
        uint32_t ticks;
        int x, y;
        const char* window; // null: the active window
        std::vector<UINT> keys;
        const char* file;
    };
    // Edge cases among the rows: a # inside quotes is text, a trailing carriage return is ignored,
    // and lower-case pgdn is accepted as VK_NEXT. Typed letters become upper-case key codes with
    // no SHIFT added, so Hi 2 gives H, I, VK_SPACE, 2. Quotes keep leading and trailing spaces.
    const Case cases[] = {
        {"wait 300", ScriptOp::Wait, 300, 0, 0, nullptr, {}, ""},
        {"  wait 0   # nothing", ScriptOp::Wait, 0, 0, 0, nullptr, {}, ""},
        {"idle", ScriptOp::Idle, 0, 0, 0, nullptr, {}, ""},
        {"move 10 20", ScriptOp::Move, 0, 10, 20, nullptr, {}, ""},
        {"click -5 7 \"Tavrel Launcher\"", ScriptOp::Click, 0, -5, 7, "Tavrel Launcher", {}, ""},
        {"rclick 1 2 \"A # not a comment\"",
         ScriptOp::RClick,
         0,
         1,
         2,
         "A # not a comment",
         {},
         ""},
        {"dblclick 3 4", ScriptOp::DblClick, 0, 3, 4, nullptr, {}, ""},
        {"press 0 0\r", ScriptOp::Press, 0, 0, 0, nullptr, {}, ""},
        {"release 9 9 \"\"", ScriptOp::Release, 0, 9, 9, "", {}, ""},
        {"key RETURN", ScriptOp::Key, 0, 0, 0, nullptr, {VK_RETURN}, ""},
        {"key ALT+F4", ScriptOp::Key, 0, 0, 0, nullptr, {VK_MENU, VK_F4}, ""},
        {"key CONTROL+SHIFT+TAB",
         ScriptOp::Key,
         0,
         0,
         0,
         nullptr,
         {VK_CONTROL, VK_SHIFT, VK_TAB},
         ""},
        {"down SHIFT", ScriptOp::Down, 0, 0, 0, nullptr, {VK_SHIFT}, ""},
        {"up pgdn", ScriptOp::Up, 0, 0, 0, nullptr, {VK_NEXT}, ""},
        {"key F12", ScriptOp::Key, 0, 0, 0, nullptr, {VK_F12}, ""},
        {"key z", ScriptOp::Key, 0, 0, 0, nullptr, {'Z'}, ""},
        {"type Hi 2", ScriptOp::Type, 0, 0, 0, nullptr, {'H', 'I', VK_SPACE, '2'}, ""},
        {"type \" a \" # spaces kept",
         ScriptOp::Type,
         0,
         0,
         0,
         nullptr,
         {VK_SPACE, 'A', VK_SPACE},
         ""},
        {"minimize \"Tavrel Launcher\"", ScriptOp::Minimize, 0, 0, 0, "Tavrel Launcher", {}, ""},
        {"restore \"X\"", ScriptOp::Restore, 0, 0, 0, "X", {}, ""},
        {"close \"X\"", ScriptOp::Close, 0, 0, 0, "X", {}, ""},
        {"shot \"Tavrel Launcher\" out/intro.png",
         ScriptOp::Shot,
         0,
         0,
         0,
         "Tavrel Launcher",
         {},
         "out/intro.png"},
        {"shot \"T\" \"my shot.png\"", ScriptOp::Shot, 0, 0, 0, "T", {}, "my shot.png"},
        {"dump /tmp/state.json", ScriptOp::Dump, 0, 0, 0, nullptr, {}, "/tmp/state.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScriptCommand cmd = ParseOne(c.line);
        EXPECT_EQ(cmd.op, c.op);
        EXPECT_EQ(cmd.line, 1);
        EXPECT_EQ(cmd.ticks, c.ticks);
        EXPECT_EQ(cmd.x, c.x);
        EXPECT_EQ(cmd.y, c.y);
        // Tells an empty window name from no name at all: release 9 9 "" must set hasWindow
        // although the name is empty.
        EXPECT_EQ(cmd.hasWindow, c.window != nullptr);
        // A std::string must not be compared with a null pointer, so null is swapped for an empty
        // string first.
        EXPECT_EQ(cmd.window, c.window ? c.window : "");
        EXPECT_EQ(cmd.keys, c.keys);
        EXPECT_EQ(cmd.file, c.file);
    }
}

TEST(ParseScript, BadLinesNameTheirLineAndWhy) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Wait takes a whole, non-negative number within a limit: 5184001 is refused, and so is
    // 99999999999999999999, which does not fit in 64 bits. A window name has to be quoted and a
    // command must not be. CONTROL+ reports the empty key name after the plus.
    const Case cases[] = {
        {"jump 1 2", "line 1: unknown command \"jump\""},
        {"\n# fine\nwait", "line 3: usage: wait N"},
        {"wait -1", "line 1: usage: wait N"},
        {"wait 5184001", "line 1: usage: wait N"},
        {"wait 99999999999999999999", "line 1: usage: wait N"},
        {"wait 1.5", "line 1: usage: wait N"},
        {"idle now", "line 1: usage: idle"},
        {"click 10", "line 1: usage: click X Y"},
        {"click 10 20 Launcher", "line 1: usage: click X Y"},
        {"move 40000 0", "line 1: usage: move X Y"},
        {"click 1 2 \"open", "line 1: unclosed quote"},
        {"key F13", "line 1: unknown key \"F13\""},
        {"key CONTROL+", "line 1: unknown key \"\""},
        {"key ENTER", "line 1: unknown key \"ENTER\""},
        {"key", "line 1: usage: key KEY"},
        {"type a.b", "line 1: cannot type \".\""},
        {"type", "line 1: usage: type TEXT"},
        {"minimize Launcher", "line 1: usage: minimize \"WINDOW\""},
        {"close", "line 1: usage: close \"WINDOW\""},
        {"shot out.png", "line 1: usage: shot \"WINDOW\" FILE"},
        {"shot \"T\"", "line 1: usage: shot \"WINDOW\" FILE"},
        {"dump", "line 1: usage: dump FILE"},
        {"dump a b", "line 1: usage: dump FILE"},
        {"\"wait\" 3", "line 1: unknown command \"wait\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ScriptCommand> cmds;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, &cmds, &error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the message may go on after the listed part.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ParseScript, KeepsLineNumbersAcrossBlankAndCommentLines) {
    std::vector<ScriptCommand> cmds;
    std::string error;
    ASSERT_TRUE(ParseScript("# intro\n\nwait 60\r\n  \nkey A\n", &cmds, &error)) << error;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].line, 5);
}

} // namespace
} // namespace platform
