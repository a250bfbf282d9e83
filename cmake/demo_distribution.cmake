# The demo distribution folder, assembled at build time: the programs, the
# common-dialog control comdlg32/comdlg32.ocx (a stand-in), the shortcut icon
# NumBrel48.ico and nine demo packages, one per edition code.
#
#   quendo_demo_distribution(<target> FOLDER <folder> PROGRAMS <target>...
#                            ICON_TOOL <make_icon target or host path>)
set(quendo_demo_packages_script ${CMAKE_CURRENT_LIST_DIR}/demo_packages.cmake)

function(quendo_demo_distribution target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER;ICON_TOOL" "PROGRAMS")
  set(copies)
  foreach(program IN LISTS arg_PROGRAMS)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_if_different
         $<TARGET_FILE:${program}> ${arg_FOLDER}/)
  endforeach()
  set(icon_tool ${arg_ICON_TOOL})
  if(TARGET ${arg_ICON_TOOL})
    set(icon_tool $<TARGET_FILE:${arg_ICON_TOOL}>)
  endif()

  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_FOLDER}
    ${copies}
    COMMAND ${icon_tool} ${arg_FOLDER}/NumBrel48.ico 48
    COMMAND ${CMAKE_COMMAND} -D folder=${arg_FOLDER} -P ${quendo_demo_packages_script}
    COMMENT "Assembling the demo distribution folder ${arg_FOLDER}"
    VERBATIM)
  add_dependencies(${target} ${arg_PROGRAMS})
  if(TARGET ${arg_ICON_TOOL})
    add_dependencies(${target} ${arg_ICON_TOOL})
  endif()
endfunction()
