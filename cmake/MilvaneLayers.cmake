# Walls between the layers. A target sees its own headers and those of the
# libraries it links, nothing else: milvane_layer(<target> <folder>) gives it
# an include root in the build tree, include/<target>/, that holds
# <folder>/<header>.h as a link to each header directly in <folder> (a
# subfolder is a library of its own), and makes that root the target's public
# include directory. So "milvane3/windows/calculate.h" is found only where milvane_windows
# is linked, and a wrong dependency fails to build. A header included through
# its link finds nothing beside it but the links of its own folder.
#
# The headers are globbed again at every build, so a new or removed header
# makes the links anew.

# The project's source root, from the module's place, so the fuzz targets'
# own build finds the same folders.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH milvane_source_root)

function(milvane_layer target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(GLOB headers CONFIGURE_DEPENDS ${milvane_source_root}/${folder}/*.h)
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header IN LISTS headers)
    cmake_path(GET header FILENAME name)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
  set_property(GLOBAL APPEND PROPERTY milvane_layer_folders ${folder})
endfunction()
