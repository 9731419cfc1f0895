# Checks the include graph of src/ against the layers of the program and prints the folder
# graph. Run by the test suite: cmake -DSOURCE_DIR=<checkout> -P tools/check_layers.cmake
#
# Layers, bottom to top; a folder includes only its own layer and the layers below, and inside
# its layer only the folders of the rungs below its own (tools/layers.cmake). Kernel and
# document stand side by side and never include each other, nor do two folders of one rung. OCCT headers appear only in
# src/kernel/, Embree and TBB headers only in src/raytrace/ (TBB's task arena also in
# src/kernel/, whose Open CASCADE loops run on TBB), Qt and EGL headers only in
# src/platform/ and src/main.cpp.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

include("${CMAKE_CURRENT_LIST_DIR}/layers.cmake")

set(src "${SOURCE_DIR}/src")
file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.cpp")
list(SORT files)

set(violations 0)
set(edges "")
foreach(rel ${files})
    string(REGEX MATCH "^[^/]+" folder "${rel}")
    if(folder STREQUAL rel)
        set(folder ".")  # src/main.cpp
    endif()
    if(folder STREQUAL ".")
        set(layer 9)
    else()
        zd_layer_of("${folder}" layer)
        if(layer STREQUAL "")
            message("${rel}: the folder '${folder}' belongs to no layer (tools/layers.cmake)")
            math(EXPR violations "${violations} + 1")
            continue()
        endif()
    endif()
    file(STRINGS "${src}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
        if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(inc "${CMAKE_MATCH_1}")
            if(NOT inc MATCHES "/")
                continue()  # a file of the same folder
            endif()
            string(REGEX MATCH "^[^/]+" target "${inc}")
            if(target STREQUAL folder)
                continue()
            endif()
            if(NOT EXISTS "${src}/${inc}")
                continue()  # not one of ours (tests include their own helpers)
            endif()
            zd_layer_of("${target}" tlayer)
            zd_layer_allows("${layer}" "${tlayer}" ok)
            list(APPEND edges "${folder}>${target}")
            if(NOT ok)
                message("${rel}: includes ${inc} (layer ${tlayer} from layer ${layer})")
                math(EXPR violations "${violations} + 1")
            elseif(NOT layer STREQUAL "9")
                zd_unit_allows(${ZD_UNIT_${folder}} ${ZD_UNIT_${target}} ok)
                if(NOT ok)
                    message("${rel}: includes ${inc} (folder ${target} is not on a rung below ${folder})")
                    math(EXPR violations "${violations} + 1")
                endif()
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
            set(inc "${CMAKE_MATCH_1}")
            if(inc MATCHES "\\.hxx$" AND NOT folder STREQUAL "kernel")
                message("${rel}: includes the Open CASCADE header <${inc}> outside src/kernel/")
                math(EXPR violations "${violations} + 1")
            endif()
            # Embree and TBB are the renderer's own; the kernel bounds the workers of Open
            # CASCADE's loops with TBB's task arena.
            if(inc MATCHES "^(embree3/.*|tbb/.*|oneapi/.*)$" AND NOT folder STREQUAL "raytrace" AND
               NOT (folder STREQUAL "kernel" AND inc STREQUAL "oneapi/tbb/task_arena.h"))
                message("${rel}: includes the renderer's library header <${inc}> outside src/raytrace/")
                math(EXPR violations "${violations} + 1")
            endif()
            # The display code draws with the legacy OpenGL API and GLU (GL/gl.h, GL/glu.h);
            # contexts (EGL) stay in the platform layer.
            if(inc MATCHES "^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|EGL/.*|GL/.*|ft2build\\.h|fontconfig/.*)$"
               AND NOT folder STREQUAL "platform" AND NOT folder STREQUAL "."
               AND NOT (folder STREQUAL "display" AND inc MATCHES "^GL/glu?\\.h$"))
                message("${rel}: includes the platform header <${inc}> outside src/platform/")
                math(EXPR violations "${violations} + 1")
            endif()
        endif()
    endforeach()
endforeach()

# The folder graph: one line per folder with the folders it includes.
list(REMOVE_DUPLICATES edges)
list(SORT edges)
set(current "")
set(targets "")
foreach(e ${edges} "~>~")
    string(REPLACE ">" ";" pair "${e}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    if(NOT from STREQUAL current)
        if(NOT current STREQUAL "")
            zd_layer_of("${current}" l)
            if(current STREQUAL ".")
                set(l "program")
            endif()
            string(REPLACE ";" " " t "${targets}")
            message("  [${l}] ${current} -> ${t}")
        endif()
        set(current "${from}")
        set(targets "")
    endif()
    list(APPEND targets "${to}")
endforeach()

# The ladder: each layer's rungs, bottom to top.
foreach(l ${ZD_LAYERS})
    string(REPLACE ";" " < " rungs "${ZD_RUNGS_${l}}")
    message("  ${l}: ${rungs}")
endforeach()
# A knot is a rung whose folders still use each other: none may be left.
foreach(k ${ZD_KNOTS})
    message("${k}: a knot of folders (tools/layers.cmake): make them rungs of the ladder")
    math(EXPR violations "${violations} + 1")
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "${violations} include(s) break the layers")
endif()
message("The include graph keeps the layers.")
