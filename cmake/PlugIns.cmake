# The modules the tallowin command loads with dlopen when a command first
# needs them (printing, sound), so that the libraries they bring are not
# loaded by every command (docs/host/plug-ins.md).

# The command's folder in the build: the modules are put beside it, where it
# looks first (host/PlugIn.cpp).
set(TALLOWIN_PROGRAM_DIR ${PROJECT_BINARY_DIR}/src/cli)

# tallowin_add_plugin(target FILE file OBJECTS object-library LIBS lib...)
# A module made of an object library's objects (compiled once,
# position-independent, and also archived into the library the tests link)
# and linked with the shared libraries `lib...`. The engine and host code it
# calls is left undefined and found in the command, which holds all of it and
# exports it: so there is one copy of their globals in the process. Built
# with the command, and installed to lib/tallowin beside its bin folder.
function(tallowin_add_plugin target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "FILE;OBJECTS" "LIBS")
  add_library(${target} MODULE $<TARGET_OBJECTS:${ARG_OBJECTS}>)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  get_filename_component(name ${ARG_FILE} NAME_WE)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${TALLOWIN_PROGRAM_DIR})
  install(TARGETS ${target} LIBRARY DESTINATION lib/tallowin)
  set_property(GLOBAL APPEND PROPERTY TALLOWIN_PLUGINS ${target})
endfunction()
