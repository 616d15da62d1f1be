# Compile options every target of the project gets.
add_library(chainpop_options INTERFACE)
target_compile_options(chainpop_options INTERFACE
  -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor -Wno-missing-field-initializers
  -ffp-contract=off)
if(CHAINPOP_WERROR)
  target_compile_options(chainpop_options INTERFACE -Werror)
endif()
if(CHAINPOP_SANITIZE)
  target_compile_options(chainpop_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(chainpop_options INTERFACE -fsanitize=address,undefined)
endif()
