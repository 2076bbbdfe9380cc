// stb_image compiled from the installed header into the image fuzzer, so that libFuzzer sees coverage
// inside the decoder (the shared libstb is not instrumented). The executable's definitions take the
// place of the library's.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
