// giftopic: converts a GIF file into the library's compressed picture format.
//
//   giftopic IN.gif OUT.pic
#include <cstdio>
#include <cstdlib>

#include "ms/mspic.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: giftopic IN.gif OUT.pic\n");
        return 2;
    }
    // The library's log says why a conversion fails; a build wants to see it.
    setenv("ZOMRA_LOG", "/dev/stderr", 0);
    if (!GIFTOPIC(argv[1], argv[2])) {
        std::fprintf(stderr, "giftopic: cannot convert %s\n", argv[1]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
