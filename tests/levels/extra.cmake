# The level checks drive the game through the gameplay tests' fixture.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/gameplay/game_fixture.cpp)
