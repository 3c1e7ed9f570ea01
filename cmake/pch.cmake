# Precompiled headers. Nearly every file reaches the standard library, fmt and glm through the
# engine's core headers, and every test reaches GoogleTest; parsing them once per build instead
# of once per file takes a fifth off the processor time of a cold build. Only outside headers are precompiled,
# never our own, so the module graph still decides which of our headers a file may include
# (the fuzz build, which has no precompiled headers, keeps every file's own includes honest).
#
#   reelhand_use_pch(my_target)        # a library or program of the engine or the game
#   reelhand_use_pch(my_test TESTS)    # a test program: GoogleTest as well
#
# Both headers are built once, by reelhand_pch and reelhand_test_pch, and reused by every
# target (REUSE_FROM), which therefore compile with the same flags and macros as those two.
# ccache still reuses objects compiled against them: see _reelhand_pch_sum below.
option(REELHAND_PCH "Precompile the outside headers nearly every file includes" ON)

set(_reelhand_pch_headers
  <algorithm> <any> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <set>
  <sstream> <string> <string_view> <thread> <type_traits> <unordered_map> <utility> <variant>
  <vector> <spdlog/fmt/fmt.h> <glm/glm.hpp>)

if(REELHAND_PCH)
  file(WRITE ${CMAKE_BINARY_DIR}/pch/pch.cpp "// Compiles the precompiled headers.\n")
  add_library(reelhand_pch STATIC ${CMAKE_BINARY_DIR}/pch/pch.cpp)
  target_link_libraries(reelhand_pch PRIVATE spdlog::spdlog glm::glm reelhand_warnings)
  target_precompile_headers(reelhand_pch PRIVATE ${_reelhand_pch_headers})
  if(REELHAND_TESTS)
    add_library(reelhand_test_pch STATIC ${CMAKE_BINARY_DIR}/pch/pch.cpp)
    target_link_libraries(reelhand_test_pch PRIVATE spdlog::spdlog glm::glm GTest::gtest GTest::gmock reelhand_warnings)
    target_precompile_headers(reelhand_test_pch PRIVATE ${_reelhand_pch_headers} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endif()

# ccache (see ccache.cmake) hashes a digest of each precompiled header's inputs, written here
# once the header is built, instead of the header itself.
function(_reelhand_pch_sum target)
  set(dir ${CMAKE_BINARY_DIR}/CMakeFiles/${target}.dir)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DDEPFILE=${dir}/cmake_pch.hxx.gch.d -DFLAGS=${dir}/flags.make
            "-DROOTS=${CMAKE_SOURCE_DIR};${CMAKE_BINARY_DIR}" -DOUT=${dir}/cmake_pch.hxx.gch.sum
            -P ${CMAKE_SOURCE_DIR}/cmake/pch_sum.cmake
    VERBATIM)
endfunction()
if(REELHAND_PCH)
  _reelhand_pch_sum(reelhand_pch)
  if(REELHAND_TESTS)
    _reelhand_pch_sum(reelhand_test_pch)
  endif()
endif()

function(reelhand_use_pch target)
  cmake_parse_arguments(P "TESTS" "" "" ${ARGN})
  if(REELHAND_PCH)
    if(P_TESTS)
      target_precompile_headers(${target} REUSE_FROM reelhand_test_pch)
    else()
      target_precompile_headers(${target} REUSE_FROM reelhand_pch)
    endif()
  endif()
endfunction()
