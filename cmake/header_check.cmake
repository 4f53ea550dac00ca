# The header_check target: every header of the engine, the game, the content and the program
# compiles on its own, so it includes (or declares) everything it uses and can be included first
# anywhere. Each header gets a generated file that includes it and nothing else; those are built
# without optimisation or debug info, since only the compiler's verdict matters.
#
# Parsing some 160 headers one by one costs about a minute on two cores, so the target is not
# part of `all`: the ctest test headers.compile_on_their_own builds it, so CI runs it with the rest.
#
#   runshot_header_check(FOLDERS <folders under the root> LIBRARIES <targets giving the include paths>)
function(runshot_header_check)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "FOLDERS;LIBRARIES")
  set(patterns "")
  foreach(folder IN LISTS arg_FOLDERS)
    list(APPEND patterns ${RUNSHOT_ROOT}/${folder}/*.h)
  endforeach()
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${RUNSHOT_ROOT} ${patterns})

  set(sources "")
  foreach(header IN LISTS headers)
    set(source ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
    # Written only when the text changes, so a re-run of CMake rebuilds nothing.
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n" @ONLY)
    list(APPEND sources ${source})
  endforeach()

  add_library(header_check OBJECT EXCLUDE_FROM_ALL ${sources})
  target_link_libraries(header_check PRIVATE ${arg_LIBRARIES} runshot_warnings)
  target_compile_options(header_check PRIVATE -O0 -g0)
endfunction()
