# One call per library and per test target, so every target gets the same flags.

function(kelvora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# kelvora_add_library(<name> [INCLUDE_AS <path>] SOURCES ... [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
# The library is the folder of the calling CMakeLists.txt. Its headers are included as
# "<name>/Header.h" (or "<path>/Header.h") through an include
# folder of its own (a link to src/<name> under the build tree), so a target sees only the
# headers of its own layer and of the layers it links: an include that reaches up a layer
# does not compile.
function(kelvora_add_library name)
  cmake_parse_arguments(ARG "" "INCLUDE_AS" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
  if(NOT ARG_INCLUDE_AS)
    set(ARG_INCLUDE_AS ${name})
  endif()
  add_library(kelvora_${name} STATIC ${ARG_SOURCES})
  set(pasta_include ${PROJECT_BINARY_DIR}/camadas/${name})
  get_filename_component(pai ${pasta_include}/${ARG_INCLUDE_AS} DIRECTORY)
  file(MAKE_DIRECTORY ${pai})
  if(NOT EXISTS ${pasta_include}/${ARG_INCLUDE_AS})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${pasta_include}/${ARG_INCLUDE_AS} SYMBOLIC)
  endif()
  target_include_directories(kelvora_${name} PUBLIC ${pasta_include})
  target_link_libraries(kelvora_${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
  kelvora_warnings(kelvora_${name})
endfunction()

# kelvora_add_test(<name> SOURCES ... LINKS ...)
function(kelvora_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} kelvora_testsupport GTest::gtest GTest::gmock)
  kelvora_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
