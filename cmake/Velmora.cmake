# velmora_library(NAME <target> [SHARED] SOURCES ... LIBS ...)
# A folder's library: sources are the folder's .cpp/.h files unless given.
function(velmora_library)
  cmake_parse_arguments(A "SHARED" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(A_SHARED)
    add_library(${A_NAME} SHARED ${A_SOURCES})
  else()
    add_library(${A_NAME} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${A_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${A_NAME} PUBLIC ${A_LIBS})
endfunction()

# velmora_test(NAME <exe> SOURCES ... LIBS ... [DATABASE])
# One GoogleTest program per folder. DATABASE labels its tests so scripts/test runs them again on PostgreSQL.
function(velmora_test)
  cmake_parse_arguments(A "DATABASE" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE velmora_testsupport ${A_LIBS})
  set(labels unit)
  if(A_DATABASE)
    set(labels database)
  endif()
  gtest_discover_tests(${A_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${labels}" TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
endfunction()
