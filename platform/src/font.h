// How a logical font is found among the installed faces.
#pragma once

#include <windows.h>

#include <string>

namespace plat {

// The fontconfig family for a LOGFONTA: Windows' own face names map to sans-serif or monospace,
// any other name goes to fontconfig as given (which finds metric-compatible faces for "Arial").
std::string fontFamilyOf(const LOGFONTA& lf);

}  // namespace plat
