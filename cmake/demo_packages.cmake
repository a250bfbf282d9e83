# cmake -D folder=<distribution folder> -P demo_packages.cmake
# Writes the stand-in files of the demo distribution that are missing: the
# common-dialog control and one package per edition code (its program, and for the
# tiers M and S the exam papers and report templates). Existing files are left alone.
if(NOT folder)
  message(FATAL_ERROR "demo_packages.cmake: set -D folder=<distribution folder>")
endif()

function(stand_in path content)
  if(NOT EXISTS ${path})
    file(WRITE ${path} "${content}")
  endif()
endfunction()

stand_in(${folder}/comdlg32/comdlg32.ocx
  "Stand-in for the common-dialog control of the demo distribution.\n")

foreach(language CS CT En)
  foreach(tier B M S)
    set(code Quendo${language}${tier})
    stand_in(${folder}/${code}/${code}.exe
      "Stand-in for the ${code} program of the demo distribution.\n")
    if(tier STREQUAL "M" OR tier STREQUAL "S")
      stand_in(${folder}/${code}/FormPaper/模拟试卷一.txt "${code}: exam paper 1\n")
      stand_in(${folder}/${code}/FormPaper/模拟试卷二.txt "${code}: exam paper 2\n")
      stand_in(${folder}/${code}/Report/成绩报告模板.txt "${code}: score report template\n")
      stand_in(${folder}/${code}/Report/summary.txt "${code}: summary report\n")
    endif()
  endforeach()
endforeach()
