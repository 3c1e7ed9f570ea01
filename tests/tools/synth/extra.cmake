# The synthesiser's tests link its library (building blocks and clip recipes) and run its
# program, so the program is built first.
target_link_libraries(${name} PRIVATE reelhand_synth)
add_dependencies(${name} reelhand-synth)
