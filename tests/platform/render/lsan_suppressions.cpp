// Leak-checker suppressions for the system libraries behind a real window: the
// D-Bus connection SDL opens and Mesa's GL driver keep allocations for the life of
// the process. Weak, so another suite's own list can take precedence.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libGLX_mesa.so\n";
}
