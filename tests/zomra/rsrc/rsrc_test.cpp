// Resources for the library: the search order (the program, then files in the order opened),
// named resources, and the list of open resource files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/kernel/rescontainer.h"
#include "zomra/rsrc.h"

namespace {

// Exercises resource lookup against small resource files written on the fly. The fixture makes a
// temporary directory, File writes a container into it, and the tests open it with MSOPENRESFILE
// and read resources back through Get. Open files sit in the global list hResFiles with its count
// ResCount, which the tests share, so each fixture test must start with an empty list and TearDown
// empties it again.
const UChar kPicLower[] = {'t', 'v', 'p', 'c', 'X'}; // only the first four count

// The bytes of a resource, or "-" when there is none.
std::string Get(const UChar* tag, UInt id) {
    // A handle of 0 means not found. Otherwise the bytes are copied out while locked, then the
    // handle is unlocked and released, so callers never hold one.
    UInt h = GetRes(tag, id);
    if (!h) return "-";
    // The length comes from the resource size because File stores the text without a terminating
    // zero.
    std::string s(static_cast<const char*>(LockRes(h)), size_t(MSGETRSRCSIZE(h)));
    UnlockRes(h);
    EXPECT_EQ(ReleaseRes(h), 0);
    return s;
}

class ResourceSearch : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/zomra-rsrc-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(ResCount, 0);
    }
    void TearDown() override {
        // Disposing the first file moves the rest down, so slot 0 holds an open file until the
        // count reaches 0.
        while (ResCount)
            MSDISPOSERESOURCEFILE(hResFiles[0]);
        for (const std::string& f : files_)
            std::remove(f.c_str());
        // rmdir removes only an empty directory, hence the files are deleted first.
        rmdir(dir_.c_str());
    }
    // A resource file holding picture `id` with the bytes `text`, for each pair.
    std::string File(const char* name, std::vector<std::pair<UInt, const char*>> pictures,
                     const char* named = nullptr) {
        platform::ResContainerWriter w;
        for (auto& p : pictures)
            w.Add(platform::ResId::Text("TVPC"), platform::ResId::Number(p.first),
                  reinterpret_cast<const uint8_t*>(p.second), std::strlen(p.second));
        // The type is written in mixed case here, while the lookup passes kResPicture, so finding
        // it also covers case handling of the type.
        if (named)
            w.Add(platform::ResId::Text("TvPc"), platform::ResId::Text("My_Pic_s"),
                  reinterpret_cast<const uint8_t*>(named), std::strlen(named));
        std::vector<uint8_t> bytes = w.Finish();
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

TEST_F(ResourceSearch, ProgramFirstThenFilesInTheOrderOpened) {
    // Ids 1 and 2 are deliberate overlaps: 1 is also in the program, and 2 is in both files. The
    // temporary path lives until the open call has returned.
    UInt a = MSOPENRESFILE(File("a.res", {{1, "A1"}, {2, "A2"}}).c_str());
    UInt b = MSOPENRESFILE(File("b.res", {{2, "B2"}, {3, "B3"}}).c_str());
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(ResCount, 2);

    EXPECT_EQ(Get(kResPicture, 1), "P");
    EXPECT_EQ(Get(kPicLower, 1), "P");
    EXPECT_EQ(Get(kResPicture, 2), "A2");
    EXPECT_EQ(Get(kPicLower, 2), "A2");
    EXPECT_EQ(Get(kResPicture, 3), "B3");
    EXPECT_EQ(Get(kResPicture, 4), "-");

    MSDISPOSERESOURCEFILE(a);
    EXPECT_EQ(ResCount, 1);
    // The second file moves into the freed slot, and id 2, until now answered by the first file,
    // comes from it.
    EXPECT_EQ(hResFiles[0], b);
    EXPECT_EQ(Get(kResPicture, 2), "B2");
    EXPECT_EQ(Get(kResPicture, 1), "P");
}

TEST_F(ResourceSearch, NamedResourcesUseTheRewrittenName) {
    ASSERT_NE(MSOPENRESFILE(File("n.res", {}, "named").c_str()), 0);
    // The lookup rewrites the name in place, turning the space and the apostrophe into
    // underscores, so it needs a writable array and not a literal.
    char name[] = "My Pic's";
    UInt h = MSGETNAMEDRESOURCE(kResPicture, reinterpret_cast<UChar*>(name));
    EXPECT_STREQ(name, "My_Pic_s");
    ASSERT_NE(h, 0);
    EXPECT_EQ(std::string(static_cast<const char*>(LockRes(h)), 5), "named");
    UnlockRes(h);
    ReleaseRes(h);

    // Dots are rewritten as well, so different spellings reach the same resource.
    char other[] = "My.Pic.s";
    h = MSGETNAMEDRESOURCE(kResPicture, reinterpret_cast<UChar*>(other));
    EXPECT_NE(h, 0) << "My_Pic_s too";
    ReleaseRes(h);
    char missing[] = "Nothing";
    EXPECT_EQ(MSGETNAMEDRESOURCE(kResPicture, reinterpret_cast<UChar*>(missing)), 0);
}

TEST_F(ResourceSearch, FailedOpensAndUnknownHandlesLeaveTheListAlone) {
    UInt a = MSOPENRESFILE(File("a.res", {{2, "A2"}}).c_str());
    ASSERT_NE(a, 0);
    EXPECT_EQ(MSOPENRESFILE((dir_ + "/missing.res").c_str()), 0);
    EXPECT_EQ(MSOPENRESFILE(nullptr), 0);
    MSDISPOSERESOURCEFILE(0);
    // A handle that is not in the list must be ignored, just like 0, without removing the file
    // that is open.
    MSDISPOSERESOURCEFILE(UInt(a + 1));
    EXPECT_EQ(ResCount, 1);
    EXPECT_EQ(hResFiles[0], a);
    EXPECT_EQ(Get(kResPicture, 2), "A2");
}

TEST_F(ResourceSearch, TheListHoldsThirtyTwoFiles) {
    std::vector<std::string> paths;
    // Writes one file more than the list can hold. File i carries id 100 + i, so each can be told
    // apart.
    for (int i = 0; i <= kMaxResFiles; ++i)
        paths.push_back(File(("f" + std::to_string(i) + ".res").c_str(), {{UInt(100 + i), "x"}}));
    for (int i = 0; i < kMaxResFiles; ++i)
        ASSERT_NE(MSOPENRESFILE(paths[i].c_str()), 0) << i;
    EXPECT_EQ(MSOPENRESFILE(paths[kMaxResFiles].c_str()), 0);
    EXPECT_EQ(ResCount, kMaxResFiles);
    // Looks up the id held only by the last file accepted, proving that the search reaches the end
    // of a full list.
    EXPECT_EQ(Get(kResPicture, 100 + kMaxResFiles - 1), "x");
}

TEST(ResourceHandles, NullHandlesDoNothing) {
    EXPECT_EQ(LockRes(0), nullptr);
    UnlockRes(0);
    EXPECT_EQ(ReleaseRes(0), 0);
    EXPECT_EQ(MSGETRSRCSIZE(0), 0);
    EXPECT_EQ(GetRes(nullptr, 1), 0);
    EXPECT_EQ(MSGETNAMEDRESOURCE(kResPicture, nullptr), 0);
}

TEST_F(ResourceSearch, ResourceFileKeepsItsFileInTheListWhileItLives) {
    std::string path = File("a.res", {{2, "A2"}});
    {
        ResourceFile rf(path.c_str());
        EXPECT_NE(rf.hResFile, 0);
        EXPECT_EQ(ResCount, 1);
        EXPECT_EQ(Get(kResPicture, 2), "A2");
        // Open gives up the file already held even when the new one cannot be opened, so the list
        // is empty afterwards.
        EXPECT_EQ(rf.Open((dir_ + "/missing.res").c_str()), 0);
        EXPECT_EQ(ResCount, 0);
        // The object can be used again after a failed open; leaving the block must then take the
        // file out of the list.
        EXPECT_EQ(rf.Open(path.c_str()), 1);
    }
    EXPECT_EQ(ResCount, 0);
}
