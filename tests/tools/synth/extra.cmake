# The synthesiser's tests link its library (building blocks and clip recipes).
target_link_libraries(${name} PRIVATE reelhand_synth)
