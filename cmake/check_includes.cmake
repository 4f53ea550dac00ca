# Fails the build when a file includes a third-party library's headers outside the backend folder
# that owns that library. Run by the include_rules target: cmake -DROOT=<source dir> -DSTAMP=<file> -P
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

file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/*.h ${ROOT}/*.cpp)
set(errors "")
foreach(source IN LISTS sources)
  if(source MATCHES "^(build|build-[^/]*|\\.git)/")
    continue()
  endif()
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
endforeach()
if(errors)
  message(FATAL_ERROR "include rules broken:\n${errors}")
endif()
file(TOUCH ${STAMP})
