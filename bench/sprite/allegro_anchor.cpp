// Allegro 4's stretch_sprite on 8-bit memory bitmaps.
#include "allegro_anchor.h"

#include <allegro.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace allegro_anchor {

struct Image {
    BITMAP* bitmap;
};

bool Start() {
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        fprintf(stderr, "allegro: %s\n", allegro_error);
        return false;
    }
    set_color_depth(8);
    return true;
}

Image* Make(int w, int h, const uint8_t* pixels, int fill) {
    // A new Allegro bitmap has undefined contents, so both branches below write every pixel.
    BITMAP* b = create_bitmap_ex(8, w, h);
    if (!b) return nullptr;
    if (pixels) {
        // Source rows are packed without padding: at w = 140, row 2 starts at byte 280.
        for (int y = 0; y < h; y++)
            memcpy(b->line[y], pixels + size_t(y) * w, size_t(w));
    } else {
        clear_to_color(b, fill);
    }
    return new Image{b};
}

// Accepts null; otherwise the bitmap goes first, since its pointer lives in the struct.
void Free(Image* image) {
    if (!image) return;
    destroy_bitmap(image->bitmap);
    delete image;
}

void Stretch(Image* dst, Image* sprite, int x, int y, int w, int h) {
    stretch_sprite(dst->bitmap, sprite->bitmap, x, y, w, h);
}

// Points into the bitmap's own memory, so it dies with Free; y is not range-checked.
const uint8_t* Row(Image* image, int y) {
    return image->bitmap->line[y];
}

} // namespace allegro_anchor
