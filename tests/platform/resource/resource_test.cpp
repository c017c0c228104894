// The platform's resource calls on the program's linked-in container and on container files
// opened with LoadLibrary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/extensions.h"
#include "platform/kernel/rescontainer.h"
#include "platform/kernel/resource.h"

namespace {

// Runs the whole sequence of load, lock, copy, unlock and free. A failed load gives a marker text,
// so the caller's comparison fails readably instead of reading through a null pointer.
std::string Load(HINSTANCE module, HRSRC r) {
    HGLOBAL h = LoadResource(module, r);
    if (!h) return "<not loaded>";
    const char* p = static_cast<const char*>(LockResource(h));
    // Copied by size, since resource data has no terminating zero, and before the unlock and free
    // that end the use of the pointer.
    std::string s(p, GlobalSize(h));
    GlobalUnlock(h);
    // FALSE is the success result of FreeResource.
    EXPECT_EQ(FreeResource(h), FALSE);
    return s;
}

class ResourceFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/zomra-res-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        platform::RegisterResourceModules();
    }
    void TearDown() override {
        // The files go first, because rmdir removes only an empty directory.
        for (const std::string& f : files_)
            std::remove(f.c_str());
        rmdir(dir_.c_str());
    }
    // Remembers the path so that TearDown can delete the file.
    std::string Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::string path = dir_ + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        files_.push_back(path);
        return path;
    }

    std::string dir_;
    std::vector<std::string> files_;
};

} // namespace

TEST(ProgramResources, FoundOnTheProgramsInstance) {
    HINSTANCE self = GetModuleHandle(nullptr);
    ASSERT_NE(self, 0);
    struct Case {
        LPCSTR name;
        LPCSTR type;
        const char* bytes;
    };
    // The rows spell the same resources differently: "#140" equals the number 140, and "#10"
    // equals RT_RCDATA, whose value is 10.
    const Case cases[] = {
        {MAKEINTRESOURCE(140), "TvPc", "\x01\x02\x03"},
        {MAKEINTRESOURCE(140), "tvpc", "\x01\x02\x03"},
        {"#140", "TVPC", "\x01\x02\x03"},
        {MAKEINTRESOURCE(7), RT_RCDATA, "\x07"},
        {"#7", "#10", "\x07"},
        {"greeting_text", RT_RCDATA, "HI"},
        {"GREETING_TEXT", RT_RCDATA, "HI"},
    };
    for (const Case& c : cases) {
        HRSRC r = FindResource(self, c.name, c.type);
        ASSERT_NE(r, 0) << c.bytes;
        EXPECT_EQ(Load(self, r), c.bytes);
        // The expected bytes contain no zero, so the length of the C string is the true size.
        EXPECT_EQ(SizeofResource(self, r), std::string(c.bytes).size());
    }
}

TEST(ProgramResources, MissingOnesAreNotFound) {
    HINSTANCE self = GetModuleHandle(nullptr);
    EXPECT_EQ(FindResource(self, MAKEINTRESOURCE(141), "TvPc"), 0);
    EXPECT_EQ(FindResource(self, MAKEINTRESOURCE(140), RT_BITMAP), 0);
    EXPECT_EQ(FindResource(self, "140", "TvPc"), 0); // a text, not the number
    EXPECT_EQ(FindResource(self, "#", "TvPc"), 0);
    // 99999 does not fit in 16 bits; cut down it would be 34463, so it must be refused and not
    // shortened.
    EXPECT_EQ(FindResource(self, "#99999", "TvPc"), 0);
    EXPECT_EQ(FindResource(self, "", "TvPc"), 0);
    EXPECT_EQ(FindResource(self, MAKEINTRESOURCE(140), nullptr), 0);
    // Instance 0 does not stand for the program here.
    EXPECT_EQ(FindResource(0, MAKEINTRESOURCE(140), "TvPc"), 0);
    EXPECT_EQ(LoadResource(self, 0), 0);
    EXPECT_EQ(LockResource(0), nullptr);
}

TEST_F(ResourceFiles, ContainerFileOpensAsAModule) {
    platform::ResContainerWriter w;
    const uint8_t bytes[] = {'f', 'i', 'l', 'e'};
    ASSERT_TRUE(w.Add(platform::ResId::Text("TvPc"), platform::ResId::Number(140), bytes, 4));
    std::string path = Write("extra.res", w.Finish());

    HINSTANCE h = LoadLibrary(path.c_str());
    // LoadLibrary reports errors as values below 32.
    ASSERT_GE(h, 32);
    HRSRC r = FindResource(h, MAKEINTRESOURCE(140), "TVPC");
    ASSERT_NE(r, 0);
    EXPECT_EQ(Load(h, r), "file");
    // A resource is loaded only from the module it was found in.
    EXPECT_EQ(LoadResource(GetModuleHandle(nullptr), r), 0);

    // Once the module is freed, both the resource handle found earlier and new searches must fail.
    FreeLibrary(h);
    EXPECT_EQ(LoadResource(h, r), 0);
    EXPECT_EQ(FindResource(h, MAKEINTRESOURCE(140), "TvPc"), 0);
}

TEST_F(ResourceFiles, FilesThatAreNoContainersDoNotOpen) {
    // A header with count 9 and length 16: the length is true, but no entry follows.
    std::vector<uint8_t> damaged = {'Z', 'R', 'E', 'S', 1, 0, 0, 0, 9, 0, 0, 0, 16, 0, 0, 0};
    std::string bad = Write("damaged.res", damaged);
    std::string text = Write("plain.res", {'h', 'e', 'l', 'l', 'o'});
    // Damaged container and plain text give the same code; a missing file need only stay below 32.
    EXPECT_EQ(LoadLibrary(bad.c_str()), 11);
    EXPECT_EQ(LoadLibrary(text.c_str()), 11);
    EXPECT_LT(LoadLibrary((dir_ + "/missing.res").c_str()), 32);
}
