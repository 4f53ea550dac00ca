# Run at install time for each installed program: its debug information goes to a separate file
# in the build folder (debug/<install path>.debug) and the installed program is stripped, keeping
# a link to that file. Debug an installed program with
#   gdb -iex "set debug-file-directory <build folder>/debug" <prefix>/bin/runshot
# Expects RUNSHOT_OBJCOPY, RUNSHOT_DEBUG_DIR and RUNSHOT_PROGRAMS (names in the install's bin folder).
set(bin_dir "${CMAKE_INSTALL_PREFIX}/${RUNSHOT_BIN_DIR}")
foreach(program IN LISTS RUNSHOT_PROGRAMS)
  set(installed "$ENV{DESTDIR}${bin_dir}/${program}")
  set(debug_file "${RUNSHOT_DEBUG_DIR}${bin_dir}/${program}.debug")
  get_filename_component(debug_folder "${debug_file}" DIRECTORY)
  file(MAKE_DIRECTORY "${debug_folder}")
  execute_process(COMMAND "${RUNSHOT_OBJCOPY}" --only-keep-debug "${installed}" "${debug_file}"
                  RESULT_VARIABLE kept)
  if(NOT kept EQUAL 0)
    message(FATAL_ERROR "could not copy the debug information of ${installed}")
  endif()
  # The link is looked up from the folder of the debug file, so objcopy runs there.
  execute_process(COMMAND "${RUNSHOT_OBJCOPY}" --strip-debug --strip-unneeded
                          "--add-gnu-debuglink=${program}.debug" "${installed}"
                  WORKING_DIRECTORY "${debug_folder}" RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "could not strip ${installed}")
  endif()
  message(STATUS "Debug information: ${debug_file}")
endforeach()
