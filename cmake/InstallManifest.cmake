# Run by `cmake --install` after everything is installed, just before CMake lists what it installed in its
# manifest in the build folder: sets CMAKE_INSTALL_MANIFEST to the manifest's name, as CMake names it, and
# defines nexolt_can_write(PATH VARIABLE).
if(CMAKE_INSTALL_COMPONENT)
  set(CMAKE_INSTALL_MANIFEST "install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(CMAKE_INSTALL_MANIFEST "install_manifest.txt")
endif()

# VARIABLE: whether this process can write the file at PATH, or make it in its folder. CMake has no such
# question of its own, and its file(WRITE) fails the whole install.
function(nexolt_can_write path variable)
  get_filename_component(folder "${path}" DIRECTORY)
  if(EXISTS "${path}")
    execute_process(COMMAND test -w "${path}" RESULT_VARIABLE refused)
  else()
    execute_process(COMMAND test -w "${folder}" RESULT_VARIABLE refused)
  endif()
  if(refused EQUAL 0)
    set(${variable} TRUE PARENT_SCOPE)
  else()
    set(${variable} FALSE PARENT_SCOPE)
  endif()
endfunction()
