# felt_warnings(target): the warning set every target of ours is built with.
add_library(felt_warnings INTERFACE)
target_compile_options(felt_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-unused-parameter>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
