# Run by `cmake --install`: fills the installation's folders under the prefix given now into a file the
# build configured, NEXOLT_FILL_IN_FROM into NEXOLT_FILL_IN_TO. NEXOLT_FILL_IN_<DIR> holds each folder as the
# build names it: absolute, or relative to the prefix.
file(READ "${NEXOLT_FILL_IN_FROM}" text)
foreach(dir BINDIR DATADIR LIBDIR LIBEXECDIR MANDIR)
  set(folder "${NEXOLT_FILL_IN_${dir}}")
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  string(REPLACE "@NEXOLT_INSTALLED_${dir}@" "${folder}" text "${text}")
endforeach()
file(WRITE "${NEXOLT_FILL_IN_TO}" "${text}")
