# Run by `cmake --install`: installs a file the build configured, NEXOLT_FILL_IN_FROM, as
# NEXOLT_FILL_IN_DESTINATION/NEXOLT_FILL_IN_NAME (under DESTDIR, and listed in the manifest), with the
# installation's folders under the prefix given now filled in. NEXOLT_FILL_IN_<DIR> holds each folder as the
# build names it, and the destination is named the same way: absolute, or relative to the prefix.
function(nexolt_under_prefix variable folder)
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  set(${variable} "${folder}" PARENT_SCOPE)
endfunction()

file(READ "${NEXOLT_FILL_IN_FROM}" text)
foreach(dir BINDIR DATADIR LIBDIR LIBEXECDIR MANDIR)
  nexolt_under_prefix(folder "${NEXOLT_FILL_IN_${dir}}")
  string(REPLACE "@NEXOLT_INSTALLED_${dir}@" "${folder}" text "${text}")
endforeach()
nexolt_under_prefix(destination "${NEXOLT_FILL_IN_DESTINATION}")
set(installed "${destination}/${NEXOLT_FILL_IN_NAME}")
message(STATUS "Installing: $ENV{DESTDIR}${installed}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${destination}")
file(WRITE "$ENV{DESTDIR}${installed}" "${text}")
file(CHMOD "$ENV{DESTDIR}${installed}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
