# The art check rasterises every sprite with the game's SVG loader itself.
target_link_libraries(${name} PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
