cmake_minimum_required(VERSION 3.25)
# Installs the build into a throw-away prefix and checks that the program, its menu entry and
# its icon land where a desktop looks for them, and that the installed program finds its manual.
# Called with -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/kiwo share/applications/kiwo.desktop share/icons/hicolor/scalable/apps/kiwo.svg
    share/kiwo/kiwouitleg.rtf)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
file(STRINGS ${PREFIX}/share/applications/kiwo.desktop entry)
foreach(line "Exec=kiwo" "Icon=kiwo" "Type=Application")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "the menu entry lacks ${line}")
  endif()
endforeach()
execute_process(COMMAND ${PREFIX}/bin/kiwo help RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed program does not run: ${status}")
endif()
# The installed program prints the installed manual (with an empty user data folder, so that no
# copy of the user's own is read instead).
execute_process(COMMAND ${PREFIX}/bin/kiwo init ${PREFIX}/admin RESULT_VARIABLE status OUTPUT_QUIET)
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${PREFIX}/userdata
    ${PREFIX}/bin/kiwo print ${PREFIX}/admin handleiding --pdf ${PREFIX}/handleiding.pdf
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE problem)
if(NOT status EQUAL 0 OR NOT EXISTS ${PREFIX}/handleiding.pdf)
  message(FATAL_ERROR "the installed program does not print its manual: ${problem}")
endif()
file(REMOVE_RECURSE ${PREFIX})
