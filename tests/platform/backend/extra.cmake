# The raster tests draw straight onto SDL surfaces, so they use SDL directly.
target_link_libraries(${name} PRIVATE SDL2::SDL2)
