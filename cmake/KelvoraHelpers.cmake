# One call per library and per test target, so every target gets the same flags.

function(kelvora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# kelvora_add_library(<name> SOURCES ... [PUBLIC_LINKS ...] [PRIVATE_LINKS ...])
function(kelvora_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS" ${ARGN})
  add_library(kelvora_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kelvora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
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
