# korvo_layer(<folder> [<folder it may use>...])
#
# One library from one folder of src/. A layer exports only its own folder as an include path, so
# an #include that runs against the layering does not compile.
function(korvo_layer name)
  set(folder ${PROJECT_SOURCE_DIR}/src/${name})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    set(sources ${CMAKE_BINARY_DIR}/empty.cpp)
    file(TOUCH ${sources})
  endif()
  add_library(${name} STATIC ${sources})

  set(exported ${CMAKE_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${exported})
  file(CREATE_LINK ${folder} ${exported}/${name} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${exported})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# korvo_executable(<name> <main source> <library>)
#
# PROGS/<name>.EXE: a native program under the name that the hand-over composes.
function(korvo_executable name main library)
  add_executable(${name} ${main})
  target_link_libraries(${name} PRIVATE ${library})
  set_target_properties(${name} PROPERTIES SUFFIX .EXE RUNTIME_OUTPUT_DIRECTORY ${KORVO_SITE}/PROGS)
  install(TARGETS ${name} RUNTIME DESTINATION PROGS)
  add_dependencies(site ${name})
endfunction()

add_custom_target(site ALL)
