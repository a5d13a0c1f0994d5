# The browser edition: the model, editing, forms and screens as the terminal editor builds
# them, the demo saved games' generator, and the browser's backend, linked into one page.
set(BUILD_TESTING OFF)
# The screens catch the errors of the file system (an unreadable directory): C++ exceptions
# on, which Emscripten leaves off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_subdirectory(src/text EXCLUDE_FROM_ALL)
add_subdirectory(src/model EXCLUDE_FROM_ALL)
add_subdirectory(src/editing EXCLUDE_FROM_ALL)
add_subdirectory(src/forms EXCLUDE_FROM_ALL)
add_subdirectory(src/places EXCLUDE_FROM_ALL)
add_subdirectory(src/screens EXCLUDE_FROM_ALL)
add_subdirectory(tools EXCLUDE_FROM_ALL)
add_subdirectory(src/web)
