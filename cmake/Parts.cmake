# The parts of src/, one library tallowin_<part> each; tests/ and bench/ hold
# one folder per part.
set(TALLOWIN_PARTS engine host files frame setup testlist scores analysis entry reports workbook print cli app)

# Adds the folder of each part that exists below the current source folder,
# once the part's library is built.
function(tallowin_add_part_folders)
  foreach(part IN LISTS TALLOWIN_PARTS)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${part}/CMakeLists.txt)
      continue()
    endif()
    if(TARGET tallowin_${part})
      add_subdirectory(${part})
    else()
      message(WARNING "${CMAKE_CURRENT_SOURCE_DIR}/${part} is left out: there is no library tallowin_${part} yet")
    endif()
  endforeach()
endfunction()
