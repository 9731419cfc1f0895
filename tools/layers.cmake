# The layers of the program, bottom to top, and the rungs of folders inside each. Shared by the
# build (one static library per rung unit), tools/check_layers.cmake and
# tools/check_link_lines.cmake.
#
#   platform    src/platform                       Qt, EGL, system libraries
#   foundation  base, math, calc, prefs            platform services
#   raytrace    raytrace                           foundation, Embree, TBB, FreeImage
#   kernel      kernel                             foundation, Open CASCADE
#   document    document                           foundation (never the kernel)
#   model       drafting, views, model, ... solids document, kernel, raytrace, foundation
#   files       files                              model and below
#   ui          shell, toolkit, display, ... app   everything below
#
# Inside a layer the folders form a ladder: ZD_RUNGS_<layer> lists the rungs bottom to top, and
# a folder uses only the folders of the rungs below it (and the layers its layer uses). Folders
# written "a|b" stand side by side on one rung: each is a library of its own and neither uses
# the other. Folders written "a+b" are one library whose folders still use each other (a knot);
# the include-graph check fails while any knot is left.
set(ZD_LAYERS platform foundation raytrace kernel document model files ui)
set(ZD_RUNGS_platform platform)
set(ZD_RUNGS_foundation base math prefs calc)
set(ZD_RUNGS_raytrace raytrace)
set(ZD_RUNGS_kernel kernel)
set(ZD_RUNGS_document document)
# The model layer: the facet records at the bottom (the area lights of the render data keep face
# lists); side by side above them the folders that need no other of the layer (the render data
# among them: shaders, the render world and the light entity, which need no other entity); the
# views; the glue between entities and the kernel, which reaches the entity classes through
# BodyEntity; the work plane, which follows the view; the entity classes without a kernel body;
# curves; kernel surfaces; solids; the dimensions, whose texts are text entities and which
# attach to curves and the edges of solids; the edits of the selection that take every kind.
set(ZD_RUNGS_model facets "drafting|constraints|renderdata" views model workplane entities
    curves surfaces solids dimensions selection_edits)
set(ZD_RUNGS_files files)
set(ZD_RUNGS_ui shell toolkit menus input display dialogs select "render|links|solidcmds|curve_tools|asmcmds|surfcmds|textcmds|dimcmds" app)

# The layers each layer may use besides itself.
set(ZD_USES_platform "")
set(ZD_USES_foundation platform)
# The renderer stands beside the kernel and the document: neither uses the other.
set(ZD_USES_raytrace foundation platform)
set(ZD_USES_kernel foundation platform)
set(ZD_USES_document foundation platform)
set(ZD_USES_model document kernel raytrace foundation platform)
set(ZD_USES_files model document kernel raytrace foundation platform)
set(ZD_USES_ui files model document kernel raytrace foundation platform)

# Derived tables:
#   ZD_LAYER_<layer>      the folders of a layer
#   ZD_UNITS_<layer>      the libraries (units) of a layer, bottom to top; a unit is one folder,
#                         or for a knot "knot_<layer>_<rung>"
#   ZD_UNIT_<folder>      the unit of a folder
#   ZD_FOLDERS_<unit>     the folders of a unit
#   ZD_RUNG_<unit>        the rung number of a unit inside its layer (0 at the bottom)
#   ZD_LAYEROF_<unit>     the layer of a unit
#   ZD_KNOTS              the knots left
set(ZD_KNOTS "")
foreach(_layer ${ZD_LAYERS})
    set(ZD_LAYER_${_layer} "")
    set(ZD_UNITS_${_layer} "")
    set(_rung 0)
    foreach(_r ${ZD_RUNGS_${_layer}})
        if(_r MATCHES "\\+")
            string(REPLACE "+" ";" _folders "${_r}")
            set(_unit "knot_${_layer}_${_rung}")
            set(ZD_FOLDERS_${_unit} ${_folders})
            set(ZD_RUNG_${_unit} ${_rung})
            set(ZD_LAYEROF_${_unit} ${_layer})
            list(APPEND ZD_UNITS_${_layer} ${_unit})
            list(APPEND ZD_KNOTS "${_r}")
            foreach(_f ${_folders})
                set(ZD_UNIT_${_f} ${_unit})
                list(APPEND ZD_LAYER_${_layer} ${_f})
            endforeach()
        else()
            string(REPLACE "|" ";" _folders "${_r}")
            foreach(_f ${_folders})
                set(ZD_FOLDERS_${_f} ${_f})
                set(ZD_RUNG_${_f} ${_rung})
                set(ZD_LAYEROF_${_f} ${_layer})
                set(ZD_UNIT_${_f} ${_f})
                list(APPEND ZD_UNITS_${_layer} ${_f})
                list(APPEND ZD_LAYER_${_layer} ${_f})
            endforeach()
        endif()
        math(EXPR _rung "${_rung} + 1")
    endforeach()
endforeach()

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

# Whether unit `from` may use unit `to`: itself, a unit of a lower rung of its layer, or any
# unit of a layer its layer uses.
function(zd_unit_allows from to out)
    set(lf ${ZD_LAYEROF_${from}})
    set(lt ${ZD_LAYEROF_${to}})
    set(ok FALSE)
    if(from STREQUAL to)
        set(ok TRUE)
    elseif(lf STREQUAL lt)
        if(ZD_RUNG_${to} LESS ZD_RUNG_${from})
            set(ok TRUE)
        endif()
    elseif(lt IN_LIST ZD_USES_${lf})
        set(ok TRUE)
    endif()
    set(${out} ${ok} PARENT_SCOPE)
endfunction()

# The units that unit `unit` may use (itself included), bottom to top.
function(zd_units_below unit out)
    set(result "")
    foreach(l ${ZD_LAYERS})
        foreach(u ${ZD_UNITS_${l}})
            zd_unit_allows(${unit} ${u} ok)
            if(ok)
                list(APPEND result ${u})
            endif()
        endforeach()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()
