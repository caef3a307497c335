// Sanitizer settings compiled into every test program, so that running a
// test binary by hand behaves like running it under CTest.
extern "C" {

const char* __asan_default_options()
{
#ifdef VANTO_TOOLKIT_TESTS
    // The toolkit's X keyboard set-up (xkbcommon) hands strndup atom names
    // without a terminating zero, which is valid but fails strict checks.
    return "detect_leaks=1:strict_string_checks=0:detect_stack_use_after_return=1";
#else
    return "detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1";
#endif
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
