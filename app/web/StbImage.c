// stb_image for the browser build, where Debian's libstb (which the native build links) does not exist.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#include <stb/stb_image.h>
