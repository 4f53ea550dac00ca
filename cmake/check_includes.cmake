# Fails the build when a file includes a third-party library's headers outside the backend folder
# that owns that library, or includes a project header from a folder above its own in the layers
# below. Run by the include_rules target: cmake -DROOT=<source dir> -P
#
# Each rule: a regular expression matched against the include line, and the one folder (relative
# to the root) whose files may write it.
set(rules
  "^[ \t]*#[ \t]*include[ \t]*[<\"](SDL2/|SDL[_.])" "platform/backend/sdl/" "SDL2"
  "^[ \t]*#[ \t]*include[ \t]*[<\"](epoxy/|GL/|GLES)" "platform/backend/gl/" "OpenGL"
  "^[ \t]*#[ \t]*include[ \t]*[<\"](bullet/|btBullet|LinearMath/|BulletCollision/|BulletDynamics/)" "platform/backend/bullet/" "Bullet"
  "^[ \t]*#[ \t]*include[ \t]*[<\"]sqlite3" "platform/backend/sqlite/" "SQLite"
  "^[ \t]*#[ \t]*include[ \t]*[<\"](stb/|stb_)" "platform/backend/stb/" "stb"
  "^[ \t]*#[ \t]*include[ \t]*[<\"](imgui|backends/imgui)" "platform/backend/imgui/" "Dear ImGui")

# The project's folders from the bottom up: a file may include headers of its own folder and of
# the folders before it, never of one after it. Tests, benchmarks and tools sit above them all.
set(layers platform states level core kit scenery combat gates player economy content editor app)
string(REPLACE ";" " " layer_line "${layers}")

# Every .h and .cpp file of the tree, build folders and git's own files left out.
file(GLOB top RELATIVE ${ROOT} ${ROOT}/*)
set(sources "")
foreach(entry IN LISTS top)
  if(entry MATCHES "^(build|build-.*|\\..*)$")
    continue()
  endif()
  if(IS_DIRECTORY ${ROOT}/${entry})
    file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${entry}/*.h ${ROOT}/${entry}/*.cpp)
    list(APPEND sources ${found})
  elseif(entry MATCHES "\\.(h|cpp)$")
    list(APPEND sources ${entry})
  endif()
endforeach()
set(errors "")
foreach(source IN LISTS sources)
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  list(LENGTH rules count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET rules ${i} pattern)
    list(GET rules ${j} folder)
    list(GET rules ${k} library)
    string(FIND "${source}" "${folder}" at)
    if(at EQUAL 0)
      continue()
    endif()
    foreach(line IN LISTS lines)
      if(line MATCHES "${pattern}")
        string(STRIP "${line}" line)
        string(APPEND errors "${source}: '${line}': ${library} headers belong in ${folder} only\n")
      endif()
    endforeach()
  endforeach()
  string(REGEX MATCH "^[a-z_]+" own "${source}")
  list(FIND layers "${own}" own_rank)
  if(own_rank GREATER_EQUAL 0)
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/")
        list(FIND layers "${CMAKE_MATCH_1}" rank)
        if(rank GREATER own_rank)
          string(STRIP "${line}" line)
          string(APPEND errors "${source}: '${line}': ${own}/ lies below ${CMAKE_MATCH_1}/ in the layers "
                               "(${layer_line}); include only from its own folder and those before it\n")
        endif()
      endif()
    endforeach()
  endif()
endforeach()
if(errors)
  message(FATAL_ERROR "include rules broken:\n${errors}")
endif()
