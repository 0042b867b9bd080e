# Every program and library of the build is hardened as the distributions harden theirs: position-independent
# executables, a guard on functions with buffers on the stack, relocations resolved at start and then made
# read-only, and, where the compiler optimises, checked memory and string calls wherever it knows a buffer's
# size. The sanitizers check more than that last one and do not combine with it.
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)
if(NOT CMAKE_C_LINK_PIE_SUPPORTED OR NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "The toolchain cannot link position-independent executables")
endif()

add_compile_options(-fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# NEXOLT_FORTIFIED: 1 in the configurations built with the checked calls, else 0 (a generator expression).
if(NEXOLT_SANITIZE OR NEXOLT_TSAN OR NEXOLT_FUZZ)
  set(NEXOLT_FORTIFIED 0)
else()
  set(NEXOLT_FORTIFIED "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  # A level the compiler may set by itself gives way to this one.
  add_compile_options("$<${NEXOLT_FORTIFIED}:-U_FORTIFY_SOURCE>" "$<${NEXOLT_FORTIFIED}:-D_FORTIFY_SOURCE=2>")
endif()
