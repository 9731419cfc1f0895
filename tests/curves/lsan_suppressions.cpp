// Leak-checker settings of the curve suite: circles and curves start the kernel, whose IGES
// start-up registers OCCT's static parameter tables once per process and drops the pointers to
// their enum lists. OCCT is built without frame pointers, so allocation stacks are unwound the
// slow way for the suppression to see the OCCT frames.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:MoniTool_TypedValue::AddEnum\n";
}

extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
