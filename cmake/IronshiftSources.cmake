# Source lists are globbed per layer so a new file needs no CMake edit;
# CONFIGURE_DEPENDS re-globs on every build.
function(ironshift_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  if(IRONSHIFT_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "${IRONSHIFT_EXCLUDE}")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
