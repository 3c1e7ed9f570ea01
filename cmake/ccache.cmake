# Compiles through ccache when it is installed, so a second build of the same sources (another
# preset, a clean CI checkout with a kept cache) reuses the objects. A launcher given on the
# command line or in the environment wins.
option(REELHAND_CCACHE "Compile through ccache when it is installed" ON)
if(REELHAND_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER AND NOT DEFINED ENV{CMAKE_CXX_COMPILER_LAUNCHER})
  find_program(REELHAND_CCACHE_PROGRAM ccache)
  if(REELHAND_CCACHE_PROGRAM)
    # Files compiled against a precompiled header are cached only when ccache may ignore the
    # header's time stamps and macros, and hashes the digest of its inputs that pch.cmake
    # writes beside it instead of the header itself. The working folder is left out of the
    # key, so a fresh checkout elsewhere (CI) reuses the objects of an earlier one; their debug
    # information then names the folder they were first compiled in.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
        CCACHE_PCH_EXTSUM=1 CCACHE_NOHASHDIR=1 ${REELHAND_CCACHE_PROGRAM})
  endif()
endif()
