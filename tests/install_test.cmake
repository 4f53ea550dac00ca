# Installs the build into PREFIX, then runs the installed program from another folder without
# --assets: it must find its levels and play a headless second.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE installed
                OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "install failed")
endif()
foreach(file bin/runshot share/runshot/assets/Levels/Level\ 0.json share/applications/runshot.desktop
             share/icons/hicolor/256x256/apps/runshot.png)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/runshot --headless --fresh --level 1 --max-seconds 1 --report -
                WORKING_DIRECTORY ${PREFIX} RESULT_VARIABLE played OUTPUT_VARIABLE report ERROR_VARIABLE errors)
if(NOT played EQUAL 0 OR NOT report MATCHES "\"levelIndex\": 1")
  message(FATAL_ERROR "the installed program did not play level 1 (${played}): ${errors}")
endif()
execute_process(COMMAND ${PREFIX}/bin/runshot_levelcheck --strict RESULT_VARIABLE checked OUTPUT_QUIET)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "the installed level checker did not find the packaged levels")
endif()
file(REMOVE_RECURSE ${PREFIX})
