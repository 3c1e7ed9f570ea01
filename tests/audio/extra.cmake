# The loudness check measures the shipped clips with the synthesiser's own analysis.
target_link_libraries(${name} PRIVATE reelhand_synth)
