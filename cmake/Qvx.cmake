# Build rules shared by every deliverable.

# Only the x86_64 build runs here (under Wine); the i686 build is compiled to
# check the 32-bit contracts.
if(CMAKE_SIZEOF_VOID_P EQUAL 8 AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(QVX_RUNS_TESTS ON)
else()
  set(QVX_RUNS_TESTS OFF)
endif()

add_library(qvx_options INTERFACE)
target_include_directories(qvx_options INTERFACE ${PROJECT_SOURCE_DIR}/include)
target_compile_options(qvx_options INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  $<$<COMPILE_LANGUAGE:CXX>:-fno-strict-aliasing>)
target_compile_definitions(qvx_options INTERFACE
  UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# No runtime DLLs to ship: the C++ runtime and threads are linked in.
target_link_options(qvx_options INTERFACE -static -static-libgcc -static-libstdc++)

# qvx_add_plugin(<Name> SOURCES ... [LIBRARIES ...])
# An extension or test plug-in: <Name>.zpx whose stdcall exports carry their
# undecorated names, as the runtime binds them by name.
function(qvx_add_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUFFIX" "SOURCES;LIBRARIES")
  if(NOT arg_SUFFIX)
    set(arg_SUFFIX .zpx)
  endif()
  add_library(${name} SHARED ${arg_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ${arg_SUFFIX})
  target_link_libraries(${name} PRIVATE qvx_options ${arg_LIBRARIES})
  target_link_options(${name} PRIVATE -Wl,--kill-at)
endfunction()

# The deliverables' large object libraries compile in batches of files, one
# compiler run a batch: most of a file's compile time is the headers it
# shares with its neighbours. Files with their own compile options stay
# apart. 0 compiles every file alone.
set(QVX_UNITY_BATCH 8 CACHE STRING "Product files compiled together in one unit (0: each alone)")
function(qvx_compile_in_batches target)
  if(QVX_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QVX_UNITY_BATCH})
  endif()
endfunction()

# Every target a directory (and those below it) makes from here on compiles
# in batches: the writers, the plug-ins and the benchmarks.
macro(qvx_compile_directory_in_batches)
  if(QVX_UNITY_BATCH GREATER 0)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${QVX_UNITY_BATCH})
  endif()
endmacro()
