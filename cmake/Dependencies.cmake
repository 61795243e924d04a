# Third-party code comes from Debian's packages, prepared by scripts/setup.

# zlib for the target, from libz-mingw-w64-dev, linked in: QVXS2.dll exports
# zlib's functions itself and ships no zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

# json-parser is compiled from its Debian source package for each target.
set(QVX_DEPS_CACHE "$ENV{HOME}/.cache/qvx-deps" CACHE PATH "Where scripts/setup keeps fetched sources")
if(NOT QVX_JSONPARSER_DIR AND EXISTS ${QVX_DEPS_CACHE}/jsonparser.path)
  file(STRINGS ${QVX_DEPS_CACHE}/jsonparser.path QVX_JSONPARSER_DIR LIMIT_COUNT 1)
endif()
if(NOT EXISTS "${QVX_JSONPARSER_DIR}/json.c")
  message(FATAL_ERROR "json-parser sources not found; run scripts/setup first")
endif()
add_library(jsonparser STATIC ${QVX_JSONPARSER_DIR}/json.c)
target_include_directories(jsonparser SYSTEM PUBLIC ${QVX_JSONPARSER_DIR})
set_target_properties(jsonparser PROPERTIES C_STANDARD 99 POSITION_INDEPENDENT_CODE OFF)
target_compile_options(jsonparser PRIVATE -w)

# GoogleTest, built for the target from Debian's googletest sources, where
# the tests run.
if(QVX_RUNS_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()
