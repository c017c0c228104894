// Runs a fuzz target over every file of its seed corpus, so that the sanitizers see each seed.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

TEST(FuzzCorpus, EverySeedRuns) {
    const std::string dir = ZOMRA_FUZZ_CORPUS;
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty()) << "no seeds in " << dir;
    for (const std::string& name : names) {
        FILE* f = std::fopen((dir + "/" + name).c_str(), "rb");
        ASSERT_NE(f, nullptr) << name;
        std::vector<uint8_t> bytes;
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(uint8_t(c));
        std::fclose(f);
        // An exact-size copy: reading one byte past the seed is an error that ASan reports.
        std::vector<uint8_t> exact(bytes);
        SCOPED_TRACE(name);
        EXPECT_EQ(LLVMFuzzerTestOneInput(exact.data(), exact.size()), 0);
    }
}
