# noxa_component(NAME): the object library noxa_NAME from every .cpp file of the current folder
# and its sub-folders. A folder without sources yet adds nothing.
function(noxa_component name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_src)
    add_library(noxa_${name} OBJECT ${_src})
    target_include_directories(noxa_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# noxa_test(NAME SOURCES ... [LIBS ...] [LABELS ...]): a GoogleTest program whose cases ctest runs one by one.
function(noxa_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${T_LABELS}"
                       DISCOVERY_TIMEOUT 60)
endfunction()
