# The text layout is checked on the backend's own font renderer.
target_link_libraries(${name} PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf)
