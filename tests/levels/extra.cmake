# The level checks drive the game through the gameplay tests' fixture.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../gameplay/game_fixture.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../gameplay)
# The screen-fit check finds where each sprite draws by rasterising it as the game does.
target_link_libraries(${name} PRIVATE SDL2::SDL2 SDL2_image::SDL2_image)
