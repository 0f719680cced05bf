#include "fontconfiguration.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <future>
#include <system_error>

namespace plat {

namespace {

// Destroyed at exit, where it waits for a load still running.
std::future<FcBool>& loading() {
    static std::future<FcBool> load;
    return load;
}

}  // namespace

void startLoadingFontConfiguration() {
    if (loading().valid()) return;
    try {
        loading() = std::async(std::launch::async, [] { return FcInit(); });
    } catch (const std::system_error&) {
        // No thread to be had: fontconfig loads its configuration at the first font instead.
    }
}

void awaitFontConfiguration() {
    if (!loading().valid()) return;
    if (!loading().get())
        std::fputs("gestura: fontconfig could not load its configuration; texts may show in a fallback font\n", stderr);
}

}  // namespace plat
