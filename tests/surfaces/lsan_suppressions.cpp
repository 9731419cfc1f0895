// Leak-checker settings of the surfaces suite, which starts the kernel: OCCT's IGES start-up registers its static
// parameter tables once per process and drops the pointers to their enum lists, which the
// leak checker reports at exit. The program starts the translator once, so nothing grows.
// OCCT is built without frame pointers, so allocation stacks are unwound the slow way for the
// suppression to see the OCCT frames.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:MoniTool_TypedValue::AddEnum\n";
}

extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
