// Debian's libstb carries the stb implementations compiled; the web build has
// no such library, so they are compiled here, once.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
