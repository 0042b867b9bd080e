# Every outside library, found once. Folders link the imported targets defined here.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network DBus)

pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LIBUSB REQUIRED IMPORTED_TARGET libusb-1.0)
pkg_check_modules(DNSSD REQUIRED IMPORTED_TARGET avahi-compat-libdns_sd)
pkg_check_modules(NETSNMP REQUIRED IMPORTED_TARGET netsnmp)

find_library(CUPS_LIBRARY cups REQUIRED)
add_library(Cups::cups INTERFACE IMPORTED)
target_link_libraries(Cups::cups INTERFACE ${CUPS_LIBRARY})

if(NEXOLT_TESTS)
  find_package(GTest REQUIRED)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(NEXOLT_BENCH)
  find_package(benchmark REQUIRED)
endif()
