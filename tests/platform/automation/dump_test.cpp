// The form of a window dump: the documented keys in their order, nested children, the programs
// started, and strings that stay valid JSON whatever the windows hold.
#include <gtest/gtest.h>

#include "platform/automation/dump.h"

namespace platform {
namespace {

// Builds window and program-start records by hand, turns them into JSON with DumpJson and checks
// the text. The first two tests compare the whole output, so key order, indentation and line
// breaks are all held fixed; the last one searches for fragments, so only the escaping and the
// keys around it count. Fields left unset come out as false or as an empty string, as the button's
// title does.
TEST(DumpJson, HasTheDocumentedFormWithNestedChildrenAndStarts) {
    DumpWindow button;
    button.hwnd = 12;
    button.className = "Button";
    button.text = "Play \"Tavrel\"";
    button.visible = true;
    button.rect = {10, 20, 110, 44};
    // The client size is a width and a height, while rect holds edges: 110 - 10 = 100 and 44 - 20
    // = 24.
    button.clientW = 100;
    button.clientH = 24;
    DumpWindow top;
    top.hwnd = 3;
    top.className = "MSWindowClass";
    top.title = top.text = "Tavrel Launcher";
    top.visible = top.enabled = top.active = top.focus = true;
    top.rect = {-1, 0, 537, 454};
    top.clientW = 537;
    top.clientH = 454;
    // Stores a copy, so the button has to be complete before this line.
    top.children = {button};
    DumpStart start{
        "/opt/tavrel/INSTALL.EXE", {"wine", "/opt/tavrel/INSTALL.EXE"}, "/opt/tavrel", 33};

    EXPECT_EQ(DumpJson(61, {top}, {start}),
              "{\"time\": 61,\n"
              " \"windows\": [\n"
              "  {\"hwnd\": 3, \"class\": \"MSWindowClass\", \"title\": \"Tavrel Launcher\", "
              "\"text\": \"Tavrel Launcher\", \"visible\": true, \"enabled\": true, "
              "\"minimized\": false, \"active\": true, \"focus\": true, "
              "\"rect\": [-1, 0, 537, 454], \"client\": [537, 454], \"children\": [\n"
              "    {\"hwnd\": 12, \"class\": \"Button\", \"title\": \"\", "
              "\"text\": \"Play \\\"Tavrel\\\"\", \"visible\": true, \"enabled\": false, "
              "\"minimized\": false, \"active\": false, \"focus\": false, "
              "\"rect\": [10, 20, 110, 44], \"client\": [100, 24], \"children\": []}\n"
              "  ]}\n"
              " ],\n"
              " \"started\": [\n"
              "  {\"program\": \"/opt/tavrel/INSTALL.EXE\", "
              "\"argv\": [\"wine\", \"/opt/tavrel/INSTALL.EXE\"], \"cwd\": \"/opt/tavrel\", "
              "\"result\": 33}\n"
              " ]}\n");
}

TEST(DumpJson, EmptyStateIsStillWholeJson) {
    EXPECT_EQ(DumpJson(0, {}, {}), "{\"time\": 0,\n \"windows\": [],\n \"started\": []}\n");
}

TEST(DumpJson, EscapesControlCharactersAndWidensPlatformCharacters) {
    DumpWindow w;
    // Seven bytes, of which two change encoding: 0x80 becomes U+20AC, in UTF-8 E2 82 AC, and 0xE9
    // becomes U+00E9, in UTF-8 C3 A9.
    w.text = std::string("a\\b\n\x01\x80\xE9", 7); // backslash, newline, ^A, euro, e-acute
    DumpStart s{"C:\\x", {"\xC3\xA9"}, "/", 2};    // host strings are UTF-8 already
    std::string json = DumpJson(0, {w}, {s});
    EXPECT_NE(json.find("\"text\": \"a\\\\b\\n\\u0001\xE2\x82\xAC\xC3\xA9\""), std::string::npos)
        << json;
    // Widening the argument as window text is widened would turn C3 A9 into C3 83 C2 A9.
    EXPECT_NE(json.find("\"program\": \"C:\\\\x\", \"argv\": [\"\xC3\xA9\"]"), std::string::npos)
        << json;
}

} // namespace
} // namespace platform
