# velmora_library(NAME <target> [SHARED] SOURCES ... LIBS ...)
# A folder's library: sources are the folder's .cpp/.h files unless given.
function(velmora_library)
  cmake_parse_arguments(A "SHARED" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  if(NOT A_SOURCES)
    return()   # a folder that has no code yet
  endif()
  if(A_SHARED)
    add_library(${A_NAME} SHARED ${A_SOURCES})
  else()
    add_library(${A_NAME} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${A_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${A_NAME} PUBLIC ${A_LIBS})
endfunction()

# velmora_test(NAME <exe> LIBS ...)
# The test programs of a folder: files named *DbTest.cpp form <exe>_db, whose tests are labelled "database" so
# that scripts/test runs them again on PostgreSQL; the other .cpp files form <exe>.
function(velmora_test)
  cmake_parse_arguments(A "" "NAME" "LIBS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(db_sources ${all})
  list(FILTER db_sources INCLUDE REGEX "DbTest\\.cpp$")
  set(unit_sources ${all})
  list(FILTER unit_sources EXCLUDE REGEX "DbTest\\.cpp$")
  if(unit_sources)
    velmora_test_program(${A_NAME} unit "${unit_sources};${headers}" "${A_LIBS}")
  endif()
  if(db_sources)
    velmora_test_program(${A_NAME}_db database "${db_sources};${headers}" "${A_LIBS};$<TARGET_NAME_IF_EXISTS:velmora_testdb>")
  endif()
endfunction()

function(velmora_test_program name labels sources libs)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE velmora_testsupport ${libs})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${labels}" TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
endfunction()
