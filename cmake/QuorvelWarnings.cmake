# The warnings every target of ours is built with; errors where the build asks for it (CI).
option(QUORVEL_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(quorvel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(QUORVEL_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
