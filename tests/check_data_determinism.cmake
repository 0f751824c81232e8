# Generates the game data twice into scratch folders and fails unless every
# file is byte-identical. Run by ctest with -DGEN=... -DBOLD=... -DROUND=... -DOUT=...
foreach(run a b)
  file(REMOVE_RECURSE ${OUT}/${run})
  execute_process(COMMAND ${GEN} ${OUT}/${run} --font-bold ${BOLD} --font-round ${ROUND}
                          --icons ${OUT}/${run}/icons --contact-sheet ${OUT}/${run}/contact-sheet.png
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "assetgen failed (${rc})")
  endif()
endforeach()
file(GLOB_RECURSE files RELATIVE ${OUT}/a ${OUT}/a/*)
list(LENGTH files count)
if(count LESS 20)
  message(FATAL_ERROR "only ${count} files generated")
endif()
foreach(f ${files})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/a/${f} ${OUT}/b/${f} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${f} differs between two runs")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
message(STATUS "${count} files identical")
