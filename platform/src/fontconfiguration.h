// The font configuration (fontconfig's files and caches, a few milliseconds) loads on a thread of
// its own while the display's GL driver loads on the main thread, which takes longer; the first
// font waits for it.
#pragma once

namespace plat {

// Called as the display opens, before the GL driver loads.
void startLoadingFontConfiguration();

// Before the first use of fontconfig: waits until the configuration has loaded, and says on stderr
// when it could not be.
void awaitFontConfiguration();

}  // namespace plat
