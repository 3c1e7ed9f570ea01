# The sample walk runs the real binary, so it is built first.
add_dependencies(${name} reelhand)
target_compile_definitions(${name} PRIVATE REELHAND_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
