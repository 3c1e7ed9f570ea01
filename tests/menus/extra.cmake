# The walk test plays the input script kept with the sources under scripts/.
target_compile_definitions(${name} PRIVATE REELHAND_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
