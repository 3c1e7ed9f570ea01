# The app's pieces, all but main, are built into this program so they can be tested; the
# process tests run the real binary, so it is built first.
file(GLOB _app_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/*.cpp)
list(FILTER _app_sources EXCLUDE REGEX "/main\\.cpp$")
target_sources(${name} PRIVATE ${_app_sources})
add_dependencies(${name} reelhand)
