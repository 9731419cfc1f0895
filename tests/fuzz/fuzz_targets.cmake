# The fuzz targets of tests/fuzz/*.cpp, built two ways:
# - with ZD_FUZZ (clang): one libFuzzer executable per target, named after its source, under
#   AddressSanitizer and UndefinedBehaviorSanitizer;
# - in every build with the tests: all of them in one program, zd_fuzz_replay, that runs a target
#   named on its command line over files and folders of inputs (each target's entry points are
#   renamed after it and listed in a generated table), with one test per target over the inputs
#   kept in tests/fixtures/fuzz/<target>/ (the empty input alone when it has none), so that a
#   target that stops building or a reproducer that faults again fails the suite.
# Both link tests/fuzz/support/sanitizer_options.cpp, the sanitizers' settings of a fuzz run.
file(GLOB ZD_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
if(ZD_FUZZ)
    # zd_fuzz_targets builds them all and nothing else (tools/fuzz_check.sh).
    add_custom_target(zd_fuzz_targets)
    foreach(src ${ZD_FUZZ_SOURCES})
        get_filename_component(fname ${src} NAME_WE)
        add_executable(${fname} EXCLUDE_FROM_ALL ${src} ${CMAKE_SOURCE_DIR}/tests/fuzz/support/sanitizer_options.cpp)
        target_compile_options(${fname} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_options(${fname} PRIVATE -fsanitize=fuzzer,address,undefined)
        target_link_libraries(${fname} PRIVATE zdcore)
        target_include_directories(${fname} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
        add_dependencies(zd_fuzz_targets ${fname})
    endforeach()
else()
    set(table "")
    set(entries "")
    foreach(src ${ZD_FUZZ_SOURCES})
        get_filename_component(fname ${src} NAME_WE)
        set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS
            LLVMFuzzerTestOneInput=zdfuzz_${fname}_TestOneInput
            LLVMFuzzerInitialize=zdfuzz_${fname}_Initialize)
        string(APPEND table "extern \"C\" int zdfuzz_${fname}_TestOneInput(const uint8_t*, size_t);\n"
            "extern \"C\" int zdfuzz_${fname}_Initialize(int*, char***) __attribute__((weak));\n")
        string(APPEND entries "    {\"${fname}\", &zdfuzz_${fname}_TestOneInput, &zdfuzz_${fname}_Initialize},\n")
    endforeach()
    set(registry ${CMAKE_BINARY_DIR}/zd_fuzz_targets.cpp)
    file(CONFIGURE OUTPUT ${registry} CONTENT
"// Generated from tests/fuzz/*.cpp by tests/fuzz/fuzz_targets.cmake: every fuzz target by name.
#include \"fuzz/replay/fuzz_replay.h\"

${table}
const zdfuzz::Target zdfuzz::kTargets[] = {
${entries}};
const size_t zdfuzz::kTargetCount = sizeof(zdfuzz::kTargets) / sizeof(zdfuzz::kTargets[0]);
" @ONLY)
    add_executable(zd_fuzz_replay ${ZD_FUZZ_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay/fuzz_replay.cpp
        ${CMAKE_SOURCE_DIR}/tests/fuzz/support/sanitizer_options.cpp ${registry})
    target_link_libraries(zd_fuzz_replay PRIVATE zdcore)
    target_include_directories(zd_fuzz_replay PRIVATE ${CMAKE_SOURCE_DIR}/tests
        ${CMAKE_SOURCE_DIR}/tests/fuzz)
    foreach(src ${ZD_FUZZ_SOURCES})
        get_filename_component(fname ${src} NAME_WE)
        add_test(NAME fuzz.${fname} COMMAND zd_fuzz_replay ${fname}
            ${CMAKE_SOURCE_DIR}/tests/fixtures/fuzz/${fname})
        set_tests_properties(fuzz.${fname} PROPERTIES TIMEOUT 300)
    endforeach()
endif()
