# Fails when a source file includes a header of a layer above its own.
#   platform/              includes nothing of ours outside platform/
#   core/                  platform/ and core/ only
#   controls/ persistence/ never shell/, screens/, gameplay/ or actors/
#   gameplay/ actors/      never screens/ or shell/game.h
#   everything but shell/  never shell/game.h (the programs in tests/, bench/,
#                          fuzz/ and tools/ are drivers, not layers)
# Usage: cmake -DROOT=<tree> -P check_includes.cmake
if(NOT ROOT)
  message(FATAL_ERROR "give -DROOT=<source tree>")
endif()

set(forbidden_platform "^(core|controls|persistence|gameplay|actors|screens|shell)/")
set(forbidden_core "^(controls|persistence|gameplay|actors|screens|shell)/")
set(forbidden_controls "^(gameplay|actors|screens|shell)/")
set(forbidden_persistence "^(gameplay|actors|screens|shell)/")
set(forbidden_gameplay "^(screens/|shell/game\\.h$)")
set(forbidden_actors "^(screens/|shell/game\\.h$)")
set(forbidden_screens "^shell/game\\.h$")

get_filename_component(ROOT "${ROOT}" ABSOLUTE)
set(broken 0)
foreach(layer platform core controls persistence gameplay actors screens)
  file(GLOB files ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(header MATCHES "${forbidden_${layer}}")
        file(RELATIVE_PATH rel ${ROOT} ${f})
        message("${rel} includes ${header}, a layer above ${layer}/")
        math(EXPR broken "${broken} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) against the layer order (docs/architecture.md)")
endif()
message(STATUS "every include points down the layers")
