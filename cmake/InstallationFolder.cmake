# Run by `cmake --install`, after everything else is installed: lays out the installation folder that purgely
# lies in and removes the installation from. Below the system root, at NEXOLT_INSTALLATION_FOLDER:
# "MAC_Installer" holds one folder per installed component and "InstallFiles/Uninstall/CommonInstaller.zip",
# whose lists (CommonInstaller/Operations/) name exactly what this install put in place, for the prefix
# given now and the system root NEXOLT_SYSTEM_ROOT: Operation.plist names one list per component
# ("<folder>/Uninstall.plist", which removes its files and last its folder), and Installation.plist removes
# the uninstaller, its tools and everything else this install put in place once no component is left. Paths
# below the system root are written as the system writes them ("/Applications/..."), the others as they
# are on the installed system. Every folder from the system root down and the archive are made root's alone
# (mode 755 and 644): the install tool refuses an installation that others could change.
#
# Set by the caller: NEXOLT_ZIP_FOLDER (the build's zip-folder program), NEXOLT_SYSTEM_ROOT,
# NEXOLT_INSTALLATION_FOLDER, NEXOLT_EDITION, NEXOLT_BUNDLE_ID, NEXOLT_CUPS_SERVERBIN, NEXOLT_UDEV_RULES_DIR and
# NEXOLT_FILL_IN_<DIR> (BINDIR DATADIR LIBDIR LIBEXECDIR MANDIR) as the build names them: absolute, or relative
# to the prefix.

cmake_policy(VERSION 3.25)

foreach(dir BINDIR DATADIR LIBDIR LIBEXECDIR MANDIR)
  set(folder "${NEXOLT_FILL_IN_${dir}}")
  if(NOT IS_ABSOLUTE "${folder}")
    set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
  endif()
  set(${dir} "${folder}")
endforeach()
set(root "${NEXOLT_SYSTEM_ROOT}")
set(installation "${root}${NEXOLT_INSTALLATION_FOLDER}")
# The folder that holds "MAC_Installer", and the one that holds that.
get_filename_component(installer_folder "${installation}" DIRECTORY)
get_filename_component(maker_folder "${installer_folder}" DIRECTORY)

# Each component: its folder under "MAC_Installer" and where it put things: folders that are wholly its own
# ("_folders", removed whole) and places in folders shared with others ("_files": a file, or a folder of
# which only the files this install put there are removed, one by one). The uninstaller keeps, for a
# component, the first operation whose path holds its folder's name: "MAC_Printer" comes before
# "MAC_PrinterManager", which holds that name too.
set(components MAC_Printer MAC_PrinterManager OrderSupply)
set(MAC_PrinterManager_folders
  "${root}/Applications/${NEXOLT_EDITION}/nexolt.app" "${root}/Applications/${NEXOLT_EDITION}/LANG")
set(MAC_PrinterManager_files "${BINDIR}/nexolt" "${DATADIR}/applications" "${DATADIR}/metainfo" "${DATADIR}/icons"
  "${MANDIR}/man1/nexolt.1")
set(OrderSupply_folders "${root}/Applications/Vorn/ordalis.app")
set(OrderSupply_files "${BINDIR}/ordalis" "${MANDIR}/man1/ordalis.1")
set(MAC_Printer_folders "${DATADIR}/ppd/nexolt" "${DATADIR}/nexolt")
set(MAC_Printer_files "${NEXOLT_CUPS_SERVERBIN}/filter/trellick" "${MANDIR}/man8/trellick.8"
  "${NEXOLT_UDEV_RULES_DIR}/70-nexolt-korvane-usb.rules")
# The installation's own folders; whatever no component names goes with them, file by file.
set(own_folders "${root}/Library/PrivilegedHelperTools/${NEXOLT_BUNDLE_ID}" "${installer_folder}"
  "${LIBDIR}/nexolt" "${LIBEXECDIR}/nexolt")
# Removed when they are left empty.
set(empty_folders "${maker_folder}" "${root}/Applications/${NEXOLT_EDITION}" "${root}/Applications/Vorn")
list(REMOVE_DUPLICATES empty_folders)

# The places of `places` that this install put something in (a file, or a file below a folder), in `out`;
# and, in `covered`, the installed files they hold.
function(installed_places places out covered)
  set(found "")
  set(held "")
  foreach(place IN LISTS places)
    string(LENGTH "${place}/" length)
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      string(SUBSTRING "${file}" 0 ${length} start)
      if(file STREQUAL place OR start STREQUAL "${place}/")
        list(APPEND held "${file}")
        if(NOT place IN_LIST found)
          list(APPEND found "${place}")
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
  set(${covered} "${held}" PARENT_SCOPE)
endfunction()

# A path as the lists write it: below the system root as the system writes it, else as it is.
function(list_path path out)
  string(LENGTH "${root}" length)
  string(SUBSTRING "${path}" 0 ${length} start)
  if(start STREQUAL root AND NOT root STREQUAL "/")
    string(SUBSTRING "${path}" ${length} -1 path)
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(xml_text text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Appends an operation of `kind` on `path` (as installed) to the variable `xml`.
macro(add_operation kind path)
  list_path("${path}" listed)
  xml_text("${listed}" listed)
  string(APPEND xml "<dict><key>Operation</key><string>${kind}</string>"
    "<key>Path</key><string>${listed}</string></dict>\n")
endmacro()

function(write_list file operations extra)
  file(WRITE "${file}" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n<key>Operations</key>\n<array>\n${operations}</array>\n${extra}</dict>\n"
    "</plist>\n")
endfunction()

set(uninstall "$ENV{DESTDIR}${installation}/InstallFiles/Uninstall")
set(staging "${uninstall}/CommonInstaller")
set(operations "${staging}/Operations")
file(REMOVE_RECURSE "${staging}")
file(MAKE_DIRECTORY "${operations}")

# The operations that remove what a component put in `folders` and `files`, into `xml`; the files they
# cover are added to `all_covered`. False in `found` when it put nothing there.
macro(removal folders files)
  set(xml "")
  installed_places("${folders}" whole covered_whole)
  installed_places("${files}" shared covered_shared)
  list(APPEND all_covered ${covered_whole} ${covered_shared})
  foreach(file IN LISTS covered_shared)
    add_operation(Delete "${file}")
  endforeach()
  foreach(folder IN LISTS whole)
    add_operation(Delete "${folder}")
  endforeach()
  if(whole OR shared)
    set(found TRUE)
  else()
    set(found FALSE)
  endif()
endmacro()

set(common "")
set(all_covered "")
foreach(component IN LISTS components)
  removal("${${component}_folders}" "${${component}_files}")
  if(NOT found)
    continue()
  endif()
  foreach(folder IN LISTS empty_folders)
    add_operation(DeleteIfFolderIsEmpty "${folder}")
  endforeach()
  add_operation(Delete "${installation}/${component}")
  file(MAKE_DIRECTORY "${operations}/${component}" "$ENV{DESTDIR}${installation}/${component}")
  write_list("${operations}/${component}/Uninstall.plist" "${xml}" "")
  string(APPEND common "<dict><key>Operation</key><string>Operations</string>"
    "<key>Path</key><string>${component}/Uninstall.plist</string></dict>\n")
endforeach()
xml_text("${root}" made_for)
write_list("${operations}/Operation.plist" "${common}" "<key>SystemRoot</key>\n<string>${made_for}</string>\n")

# The installation's own: its folders, and every installed file that no component covers.
removal("${own_folders}" "")
set(own "${xml}")
set(xml "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  if(NOT file IN_LIST all_covered)
    add_operation(Delete "${file}")
  endif()
endforeach()
string(APPEND xml "${own}")
foreach(folder IN LISTS empty_folders)
  add_operation(DeleteIfFolderIsEmpty "${folder}")
endforeach()
write_list("${operations}/Installation.plist" "${xml}" "")

set(archive "${uninstall}/CommonInstaller.zip")
execute_process(COMMAND "${NEXOLT_ZIP_FOLDER}" "${archive}" CommonInstaller WORKING_DIRECTORY "${uninstall}"
  RESULT_VARIABLE zipped)
file(REMOVE_RECURSE "${staging}")
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "Could not write the operations archive ${archive}")
endif()
message(STATUS "Installing: ${archive}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installation}/InstallFiles/Uninstall/CommonInstaller.zip")

# Root's alone, from the system root down.
file(CHMOD "${archive}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(folder "${installation}/InstallFiles/Uninstall")
while(NOT folder STREQUAL root AND NOT folder STREQUAL "")
  file(CHMOD "$ENV{DESTDIR}${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  get_filename_component(folder "${folder}" DIRECTORY)
endwhile()
file(GLOB made LIST_DIRECTORIES true "$ENV{DESTDIR}${installation}/*")
foreach(entry IN LISTS made "$ENV{DESTDIR}${root}")
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
