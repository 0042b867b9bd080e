# Every program and library of the build is hardened as the distributions harden theirs: position-independent
# executables, a guard on functions with buffers on the stack, stack probes that a large frame cannot jump,
# indirect branches that land only where a branch may land (where the compiler can), relocations resolved at
# start and then made read-only, and, where the compiler optimises, checked memory and string calls wherever
# it knows a buffer's size. The sanitizers check more than that last one and do not combine with it.
#
# A level the builder chose (CFLAGS, CXXFLAGS or the cache: -fstack-protector-all, -D_FORTIFY_SOURCE=3, or
# one turned off) holds: these come after the builder's on the command line, so each is added only where the
# builder named none of its kind.
include(CheckPIESupported)
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
check_pie_supported(LANGUAGES C CXX)
if(NOT CMAKE_C_LINK_PIE_SUPPORTED OR NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
  message(FATAL_ERROR "The toolchain cannot link position-independent executables")
endif()

set(nexolt_builder_flags "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS}")
foreach(config IN LISTS CMAKE_BUILD_TYPE CMAKE_CONFIGURATION_TYPES)
  string(TOUPPER "${config}" config)
  string(APPEND nexolt_builder_flags " ${CMAKE_C_FLAGS_${config}} ${CMAKE_CXX_FLAGS_${config}}")
endforeach()

# nexolt_harden(PATTERN FLAG): FLAG for every compilation that the compiler takes, unless the builder's
# flags match PATTERN.
function(nexolt_harden pattern flag)
  if(nexolt_builder_flags MATCHES "${pattern}")
    return()
  endif()
  string(MAKE_C_IDENTIFIER "NEXOLT_HAS${flag}" has)
  check_cxx_compiler_flag(${flag} ${has})
  if(${has})
    add_compile_options(${flag})
  endif()
endfunction()

nexolt_harden("(^| )-f(no-)?stack-protector" -fstack-protector-strong)
nexolt_harden("(^| )-f(no-)?stack-clash-protection" -fstack-clash-protection)
nexolt_harden("(^| )-f(no-)?cf-protection" -fcf-protection)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# NEXOLT_FORTIFIED: 1 in the configurations built with the checked calls, else 0 (a generator expression).
# A level that the builder's flags (the last -D or -U of _FORTIFY_SOURCE) or the compiler itself (some set
# one whenever they optimise) set is kept as it is.
set(CMAKE_REQUIRED_FLAGS "-O2")
check_cxx_source_compiles("
  #ifdef _FORTIFY_SOURCE
  #error a level is set
  #endif
  int main() { return 0; }" NEXOLT_COMPILER_LEAVES_FORTIFY_UNSET)
unset(CMAKE_REQUIRED_FLAGS)
string(REGEX MATCHALL "-[DU]_FORTIFY_SOURCE(=[0-9]+)?" nexolt_builder_fortify "${nexolt_builder_flags}")
set(nexolt_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
if(NEXOLT_SANITIZE OR NEXOLT_TSAN OR NEXOLT_FUZZ)
  set(NEXOLT_FORTIFIED 0)
elseif(nexolt_builder_fortify)
  list(GET nexolt_builder_fortify -1 nexolt_builder_fortify)
  if(nexolt_builder_fortify MATCHES "^-D_FORTIFY_SOURCE(=0*[1-9][0-9]*)?$")
    set(NEXOLT_FORTIFIED "${nexolt_optimised}")
  else()
    set(NEXOLT_FORTIFIED 0)
  endif()
else()
  set(NEXOLT_FORTIFIED "${nexolt_optimised}")
  if(NEXOLT_COMPILER_LEAVES_FORTIFY_UNSET)
    add_compile_options("$<${NEXOLT_FORTIFIED}:-D_FORTIFY_SOURCE=2>")
  endif()
endif()
