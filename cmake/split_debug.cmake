# Run at install time for each installed program: its debug information goes to a separate file
# in the build folder, found by the program's build id (debug/.build-id/xx/yyyy.debug, where
# debuggers look for it), and the installed program is stripped, keeping a link to that file.
# Debug an installed program with
#   gdb -iex "set debug-file-directory <build folder>/debug" <prefix>/bin/runshot
# Expects RUNSHOT_OBJCOPY, RUNSHOT_READELF, RUNSHOT_DEBUG_DIR, RUNSHOT_BIN_DIR and RUNSHOT_PROGRAMS
# (names in the install's bin folder).
foreach(program IN LISTS RUNSHOT_PROGRAMS)
  set(installed "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${RUNSHOT_BIN_DIR}/${program}")
  execute_process(COMMAND "${RUNSHOT_READELF}" --notes "${installed}" OUTPUT_VARIABLE notes RESULT_VARIABLE read)
  if(NOT read EQUAL 0 OR NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${installed} has no build id to file its debug information under")
  endif()
  set(debug_folder "${RUNSHOT_DEBUG_DIR}/.build-id/${CMAKE_MATCH_1}")
  set(debug_name "${CMAKE_MATCH_2}.debug")
  file(MAKE_DIRECTORY "${debug_folder}")
  execute_process(COMMAND "${RUNSHOT_OBJCOPY}" --only-keep-debug "${installed}" "${debug_folder}/${debug_name}"
                  RESULT_VARIABLE kept)
  if(NOT kept EQUAL 0)
    message(FATAL_ERROR "could not copy the debug information of ${installed}")
  endif()
  # objcopy reads the file the link names (for its checksum) from the folder it runs in.
  execute_process(COMMAND "${RUNSHOT_OBJCOPY}" --strip-debug --strip-unneeded
                          "--add-gnu-debuglink=${debug_name}" "${installed}"
                  WORKING_DIRECTORY "${debug_folder}" RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "could not strip ${installed}")
  endif()
  message(STATUS "Debug information of ${program}: ${debug_folder}/${debug_name}")
endforeach()
