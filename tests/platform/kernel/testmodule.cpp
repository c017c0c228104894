// A tiny module for the loader tests.
extern "C" int ktest_answer() {
    return 42;
}
