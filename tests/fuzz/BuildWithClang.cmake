# Builds one libFuzzer program with clang in a build folder of its own and runs it over the
# committed hostile settings files, so code that only clang refuses (or a fuzz entry that no
# longer links) fails the suite instead of waiting for the next run of scripts/fuzz.sh.
#   cmake -DSOURCE=<repository> -DBINARY=<build folder> -DCLANG=<clang> -DCLANGXX=<clang++> -P BuildWithClang.cmake
# No sanitizers and no optimisation: this checks that the program builds, not how it runs, and
# stays cheap (a compiler cache in the environment is used as in any build).
foreach(required SOURCE BINARY CLANG CLANGXX)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "BuildWithClang.cmake needs -D${required}=...")
  endif()
endforeach()

include(ProcessorCount)
ProcessorCount(cores)
if(cores GREATER 4)
  set(cores 4)
elseif(cores LESS 1)
  set(cores 1)
endif()

set(ENV{CC} "${CLANG}")
set(ENV{CXX} "${CLANGXX}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_BUILD_TYPE=Debug
          -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DDUSKVANE_FUZZ=ON -DDUSKVANE_BENCH=OFF
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the clang build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --parallel ${cores} --target fuzz_settings
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "fuzz_settings does not build with clang")
endif()
execute_process(COMMAND ${BINARY}/tests/fuzz_settings -runs=0 ${SOURCE}/tests/fixtures/fuzz/settings
                RESULT_VARIABLE ran)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "fuzz_settings fails on the committed settings corpus")
endif()
