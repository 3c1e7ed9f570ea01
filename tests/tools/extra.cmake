# The authoring tool's logic is linked in; the program itself is run once end to end.
target_link_libraries(${name} PRIVATE reelhand_levels_core)
add_dependencies(${name} reelhand-levels)
target_compile_definitions(${name} PRIVATE REELHAND_LEVELS_PROGRAM="$<TARGET_FILE:reelhand-levels>")
