# Checks that every quoted include in the layers' folders names its header
# from the project root ("calc/number.h") and that nothing by that name lies
# beside the including file. The compiler looks there first, before the
# include roots, so "qt/qt_toolkit.h" from formkit/ or "../milvane3/windows/calculate.h"
# from calc/ would pass the walls that milvane_layer builds.
#   cmake -DROOT=<source root> -DFOLDERS=calc,formkit/qt,... -P CheckIncludesFromRoot.cmake
string(REPLACE "," ";" folders "${FOLDERS}")
set(wrong "")
foreach(folder IN LISTS folders)
  file(GLOB sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" header "${line}")
      if(EXISTS ${ROOT}/${folder}/${header})
        cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${ROOT})
        string(APPEND wrong "\n  ${source}: \"${header}\"")
      endif()
    endforeach()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "Includes found beside the including file, past the layers' walls:${wrong}")
endif()
