// A module for the kernel tests to load, search and free: nothing else has it loaded.
extern "C" __attribute__((visibility("default"))) int kernelTestModuleAnswer() { return 42; }
