# The layers of the program, bottom to top, and the source folders of each. Shared by the
# build (one static library per layer) and by tools/check_layers.cmake.
#
#   platform    src/platform                       Qt, EGL, system libraries
#   foundation  base, math, calc, prefs            platform services
#   kernel      kernel                             foundation, Open CASCADE
#   document    document                           foundation (never the kernel)
#   model       curves, solids, surfaces, ...      document, kernel, foundation
#   files       files                              model and below
#   ui          display, input, select, menus, ... everything below
set(ZD_LAYERS platform foundation kernel document model files ui)
set(ZD_LAYER_platform platform)
set(ZD_LAYER_foundation base math calc prefs)
set(ZD_LAYER_kernel kernel)
set(ZD_LAYER_document document)
set(ZD_LAYER_model model curves solids surfaces entities drafting dimensions views constraints)
set(ZD_LAYER_files files)
set(ZD_LAYER_ui display input select menus toolkit dialogs render app links solidcmds)

# The layers each layer may use besides itself.
set(ZD_USES_platform "")
set(ZD_USES_foundation platform)
set(ZD_USES_kernel foundation platform)
set(ZD_USES_document foundation platform)
set(ZD_USES_model document kernel foundation platform)
set(ZD_USES_files model document kernel foundation platform)
set(ZD_USES_ui files model document kernel foundation platform)

# The layer of a source folder ("" when it has none).
function(zd_layer_of folder out)
    foreach(l ${ZD_LAYERS})
        if(folder IN_LIST ZD_LAYER_${l})
            set(${out} "${l}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# Whether code of layer `from` may include or call layer `to` (the program entry, layer 9,
# may use everything).
function(zd_layer_allows from to out)
    if(from STREQUAL to OR from STREQUAL "9" OR to IN_LIST ZD_USES_${from})
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()
