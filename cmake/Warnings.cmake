# One set of warnings for every target of the project.
add_library(tallowin_warnings INTERFACE)
target_compile_options(tallowin_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
  -Wimplicit-fallthrough
  # Named arguments are structs filled with designated initializers
  # ({.Password = pw, .DrawingObjects = true}); the fields left out take
  # their defaults on purpose.
  -Wno-missing-field-initializers)
if(TALLOWIN_WERROR)
  target_compile_options(tallowin_warnings INTERFACE -Werror)
endif()
