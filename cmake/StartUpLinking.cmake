# The `tallowin` command is started once for every line of a teacher's or a
# script's work, and most runs are short (`get`, `set`, `--help`), so its start
# is a good part of their time; each shared library costs the dynamic loader
# pages to map and symbols to relocate (ICU's three libraries ~3 ms, see
# bench/startup_bench.cpp). The command therefore links the libraries Debian
# also ships as archives statically: a target with the property
# TALLOWIN_STATIC_LINK set gets the archives, every other target (tests,
# benchmarks, the window) the shared libraries. The archives' symbols are
# kept out of the command's exported symbols (tallowin_hide_static_archives),
# so a module loaded later that needs one of these libraries loads its own
# shared copy instead of binding half of it to the command's.

# tallowin_link_choice(<name> SHARED <imported targets...> ARCHIVES <files...>)
# An interface target that links the archives (in link order) to a target with
# TALLOWIN_STATIC_LINK and the shared targets to any other. Without every
# archive installed, all targets link the shared libraries.
function(tallowin_link_choice name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SHARED;ARCHIVES")
  set(archives)
  foreach(file IN LISTS ARG_ARCHIVES)
    string(MAKE_C_IDENTIFIER ${file} id)
    find_library(TALLOWIN_ARCHIVE_${id} NAMES ${file})
    if(NOT TALLOWIN_ARCHIVE_${id})
      message(STATUS "${file} not found: ${ARG_SHARED} linked as shared libraries")
      set(archives ${ARG_SHARED})
      break()
    endif()
    list(APPEND archives ${TALLOWIN_ARCHIVE_${id}})
  endforeach()
  set(static "$<BOOL:$<TARGET_PROPERTY:TALLOWIN_STATIC_LINK>>")
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE "$<${static}:${archives}>" "$<$<NOT:${static}>:${ARG_SHARED}>")
  set_property(GLOBAL APPEND PROPERTY TALLOWIN_STATIC_ARCHIVES ${ARG_ARCHIVES})
endfunction()

# Links `target` with the archives and keeps their symbols unexported.
function(tallowin_link_statically target)
  set_target_properties(${target} PROPERTIES TALLOWIN_STATIC_LINK ON)
  get_property(archives GLOBAL PROPERTY TALLOWIN_STATIC_ARCHIVES)
  list(JOIN archives ":" hidden)
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,${hidden}")
endfunction()
