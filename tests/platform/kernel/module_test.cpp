// Modules by name: the .dll name finds the shared object, without regard to case, counted per
// load; failures are below 32; registered kinds open other module files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/kernel.h"
#include "platform/kernel/module.h"

namespace {

// Loads modules by name and checks the handle, the entries found through it and the moment it
// stops being valid. A result of 32 or more is a handle, a smaller one an error code. The fixture
// points ZOMRA_MODULES at the test module's folder for each test and removes the setting
// afterwards. Data modules go through a registered kind, whose open function accepts or refuses a
// file and whose counters show when it was called.
class ModuleTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("ZOMRA_MODULES", KTEST_MODULE_DIR, 1); }
    void TearDown() override { unsetenv("ZOMRA_MODULES"); }
};

TEST_F(ModuleTest, DllNameFindsSharedObjectAndCountsLoads) {
    HINSTANCE a = LoadLibrary("ktestmod.dll");
    ASSERT_GE(a, 32);
    // The same module under another spelling gives the same handle but counts as a second load, so
    // two FreeLibrary calls are needed before its entries disappear.
    HINSTANCE b = LoadLibrary("KTESTMOD.DLL");
    EXPECT_EQ(a, b);
    EXPECT_EQ(GetModuleHandle("KTestMod"), a);
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(a, "ktest_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(a, "no_such_entry"), nullptr);
    char path[512];
    EXPECT_GT(GetModuleFileName(a, path, sizeof path), 0);
    EXPECT_NE(strstr(path, "KTestMod.so"), nullptr);
    FreeLibrary(a);
    EXPECT_NE(GetProcAddress(b, "ktest_answer"), nullptr); // one load is still held
    FreeLibrary(b);
    EXPECT_EQ(GetProcAddress(b, "ktest_answer"), nullptr);
    EXPECT_EQ(GetModuleHandle("KTestMod"), 0);
}

TEST_F(ModuleTest, FailuresAreBelow32) {
    // A bare name that is not found gives 2, while a path through a folder that does not exist
    // gives 3. The junk file further down exists but cannot be loaded, which gives 11.
    EXPECT_EQ(LoadLibrary("nosuchmod.dll"), 2);
    EXPECT_EQ(LoadLibrary(""), 2);
    EXPECT_EQ(LoadLibrary("/nonexistent-dir/x.dll"), 3);
    char dir[] = "/tmp/kmodXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string junk = std::string(dir) + "/junk.so";
    FILE* f = fopen(junk.c_str(), "w");
    fputs("not a module", f);
    fclose(f);
    EXPECT_EQ(LoadLibrary(junk.c_str()), 11);
    remove(junk.c_str());
    rmdir(dir);
}

// A kind that takes files starting with "KIND".
int gOpened = 0, gClosed = 0;
void* OpenKind(const char* path) {
    FILE* f = fopen(path, "rb");
    char magic[4] = {};
    // A file shorter than four bytes fails the read count, so the comparison sees only complete
    // data.
    bool ok = f && fread(magic, 1, 4, f) == 4 && memcmp(magic, "KIND", 4) == 0;
    if (f) fclose(f);
    if (!ok) return nullptr;
    ++gOpened;
    // The address serves merely as a recognisable non-null object; null would mean that this kind
    // refuses the file. The test expects the same pointer back from ModuleObject.
    return &gOpened;
}
void CloseKind(void*) {
    ++gClosed;
}
const platform::ModuleKind kKind = {"test", OpenKind, CloseKind, nullptr};

TEST_F(ModuleTest, RegisteredKindOpensDataModuleFromCurrentDirectory) {
    // Registration passes a pointer, and kKind has static storage, so it stays valid after this
    // test returns.
    platform::RegisterModuleKind(&kKind);
    char dir[] = "/tmp/kmodXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string file = std::string(dir) + "/Game.Res";
    FILE* f = fopen(file.c_str(), "wb");
    fputs("KIND data", f);
    fclose(f);
    char old[1024];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    HINSTANCE h = LoadLibrary("GAME.RES");
    ASSERT_GE(h, 32);
    EXPECT_EQ(platform::ModuleObject(h, &kKind), &gOpened);
    EXPECT_EQ(platform::ModuleObject(platform::ProgramInstance(), &kKind), nullptr);
    FreeLibrary(h);
    EXPECT_EQ(gClosed, 1);
    // The working directory belongs to the process, so it is put back before the folder is removed
    // and before other tests run.
    ASSERT_EQ(chdir(old), 0);
    remove(file.c_str());
    rmdir(dir);
}

TEST_F(ModuleTest, SharedObjectInCurrentDirectoryIsNotRun) {
    char old[1024];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    // Without the setting, the current directory is the place left where the test puts the module
    // in reach, and a shared object there must be refused.
    unsetenv("ZOMRA_MODULES");
    ASSERT_EQ(chdir(KTEST_MODULE_DIR), 0);
    EXPECT_LT(LoadLibrary("ktestmod.dll"), 32);
    ASSERT_EQ(chdir(old), 0);
}

} // namespace
