# One set of warnings for every target of the project.
add_library(tallowin_warnings INTERFACE)
target_compile_options(tallowin_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
  -Wimplicit-fallthrough)
if(TALLOWIN_WERROR)
  target_compile_options(tallowin_warnings INTERFACE -Werror)
endif()
