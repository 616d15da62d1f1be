# Compile options every target of the project gets.
add_library(chainpop_options INTERFACE)
target_compile_options(chainpop_options INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wno-missing-field-initializers
  -ffp-contract=off)
# g++ 12 reports impossible overlaps inside libstdc++'s own string concatenation at -O3 (GCC bug
# 105329); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(chainpop_options INTERFACE -Wno-restrict)
endif()
if(CHAINPOP_WERROR)
  target_compile_options(chainpop_options INTERFACE -Werror)
endif()
if(CHAINPOP_SANITIZE)
  target_compile_options(chainpop_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(chainpop_options INTERFACE -fsanitize=address,undefined)
endif()
