# Project-wide compile options for our own code.
set(SPLOTCHLY_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports std::string concatenation at -O3 as overlapping memcpy (a known false positive).
  list(APPEND SPLOTCHLY_WARNINGS -Wno-restrict)
endif()
# Tests and benchmarks that count allocations replace operator new with malloc-backed versions,
# which GCC's new/delete pairing check cannot see through.
set(SPLOTCHLY_TEST_WARNINGS ${SPLOTCHLY_WARNINGS})
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND SPLOTCHLY_TEST_WARNINGS -Wno-mismatched-new-delete)
endif()

if(SPLOTCHLY_SANITIZE)
  # GCC's undefined-behaviour set leaves out float-to-integer overflow; hostile values reach it.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# splotchly_library(<name> [DEPS <our libs>...] [LIBS <third-party targets>...])
# One library per folder: every .cpp of the calling folder. Headers are included from the repo root:
# "engine/scene/GameObject.h", "core/GameEngine.h".
function(splotchly_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  if(sources)
    target_compile_options(${name} PRIVATE ${SPLOTCHLY_WARNINGS})
  endif()
  target_link_libraries(${name} ${scope} ${ARG_DEPS} ${ARG_LIBS})
endfunction()

# splotchly_test(<name> LIBS <libs>...): a GoogleTest executable from every .cpp of the calling folder.
function(splotchly_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${SPLOTCHLY_TEST_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} allocation_counter GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    SPLOTCHLY_SOURCE_DIR="${PROJECT_SOURCE_DIR}" SPLOTCHLY_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTIES ENVIRONMENT "SPLOTCHLY_ASSETS=${PROJECT_SOURCE_DIR}/assets")
endfunction()

# splotchly_bench(<name> LIBS <libs>...): a Google Benchmark executable from every .cpp of the calling folder.
function(splotchly_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_compile_options(${name} PRIVATE ${SPLOTCHLY_TEST_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} allocation_counter benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE SPLOTCHLY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()
