# The room checks play levels through the gameplay tests' fixture.
target_sources(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../gameplay/game_fixture.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../gameplay)
