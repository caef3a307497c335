// Sanitizer settings compiled into the program and every test program of a
// sanitizer build, so that a run by hand behaves like one under CTest and a
// leak report at exit names only leaks of our own.
extern "C" {

// intercept_tls_get_addr=0: up to GCC 13 the runtime's __tls_get_addr hook
// takes a heap block that happens to sit at a certain page offset for an old
// glibc TLS header and records garbage bounds for it; the leak check's
// tracer then crashes reading them at exit, for a test that passed. Whether
// it strikes depends only on where blocks land, so any change to a test
// program can set it off.
const char* __asan_default_options()
{
#ifdef VANTO_TOOLKIT_PROGRAM
    // The toolkit's X keyboard set-up (xkbcommon) hands strndup atom names
    // without a terminating zero, which is valid but fails strict checks.
    return "detect_leaks=1:strict_string_checks=0:detect_stack_use_after_return=1:intercept_tls_get_addr=0";
#else
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0";
#endif
}

// Libraries stay loaded until the process ends. The GL driver and the
// toolkit's plugins are unloaded at exit before the leak check runs, which
// leaves their blocks without a module name, so no suppression below can
// meet them.
int dlclose(void*)
{
    return 0;
}

// Leaks inside system libraries (GL drivers, X, fonts, the toolkit) are not ours.
const char* __lsan_default_suppressions()
{
    return "leak:libGL\n"
           "leak:libGLX\n"
           "leak:libGLdispatch\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libfontconfig\n"
           "leak:libfreetype\n"
           "leak:libglut\n"
           "leak:libQt5\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libgobject\n";
}
}
