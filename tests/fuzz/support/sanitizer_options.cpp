// Settings of the sanitizers of a fuzz run, linked into every fuzz target and into the replay of
// them (unused in a build without sanitizers).
//
// What Open CASCADE's file readers keep for good is not counted as a leak of the target: the
// messages their parameter readers make once into static tables, and the entities of a damaged
// file whose references run in a circle (handles that keep each other; such a circle is also what
// sends the kernel's walks round for ever, a fault the guard recovers from). Telling them by the
// functions that made them needs the whole allocation stack, which the fast unwinder loses inside
// the kernel's libraries. The sanitizer's own record of a new thread's stack (the C library's
// pthread_getattr_np grows it for the sanitizer while the thread starts) is no leak of ours
// either; clang 14's leak check reports it when a worker thread is still starting at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:pthread_getattr_np\n"
           "leak:Message_Msg::Message_Msg\n"
           "leak:IGESFile_Read\n"
           "leak:Interface_FileReaderTool::\n"
           "leak:StepData_StepReaderData::\n"
           "leak:StepData_UndefinedEntity::\n";
}

extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
