// libFuzzer target: the 3DS reader alone on arbitrary bytes, with no GL and no display, so that a
// short run covers many inputs. fuzz_reader3ds draws the same records through a real GL.
#include <cstdint>
#include <cstdlib>

#include "objtype.h"
#include "record3ds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One zeroed heap record for all runs: ASan guards its edges, which newobj's fresh pages would
    // not, and clearing what a read wrote is cheaper than a fresh record.
    static auto* obj = static_cast<obj_type*>(std::calloc(1, sizeof(obj_type)));
    if (obj == nullptr) return 0;
    readandcheck(obj, data, size);
    return 0;
}
