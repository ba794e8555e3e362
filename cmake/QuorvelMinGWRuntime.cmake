# quorvel_mingw_runtime(<var>)
#
# The MinGW-w64 runtime libraries every program built with the cross compiler needs beside it,
# as full paths, found where the compiler itself finds them.
function(quorvel_mingw_runtime var)
  set(found "")
  foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${runtime}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${runtime} is.")
    endif()
    file(REAL_PATH "${path}" path)
    list(APPEND found "${path}")
  endforeach()
  set(${var} "${found}" PARENT_SCOPE)
endfunction()
