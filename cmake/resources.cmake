# The resource root: the source's assets/ plus the system's DejaVu fonts. The build stages it
# at BUILD/share/reelhand/assets and an install at PREFIX/share/reelhand/assets, so the program
# finds it the same way in both: the nearest share/reelhand/assets at or above its own folder
# (platform/core/resource_root.h). Nothing is written into the source tree.
set(REELHAND_STAGED_ASSETS ${CMAKE_BINARY_DIR}/share/reelhand/assets)
set(_stamp ${CMAKE_BINARY_DIR}/share/reelhand/assets.stamp)

file(GLOB_RECURSE _asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(_fonts "")
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(EXISTS /usr/share/fonts/truetype/dejavu/${font})
    list(APPEND _fonts /usr/share/fonts/truetype/dejavu/${font})
  else()
    message(WARNING "${font} not found (Debian package fonts-dejavu-core): the game will draw no text")
  endif()
endforeach()

# Staged afresh whenever an asset changes, so a removed file does not linger in the copy.
add_custom_command(OUTPUT ${_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${REELHAND_STAGED_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${REELHAND_STAGED_ASSETS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${REELHAND_STAGED_ASSETS}/Fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${_fonts} ${REELHAND_STAGED_ASSETS}/Fonts
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
  DEPENDS ${_asset_files} ${_fonts}
  COMMENT "Staging the resource root in ${REELHAND_STAGED_ASSETS}"
  VERBATIM)
add_custom_target(reelhand_assets ALL DEPENDS ${_stamp})
add_dependencies(reelhand reelhand_assets)

# cmake --install BUILD --prefix DIR: DIR/bin/reelhand runs from anywhere.
install(TARGETS reelhand RUNTIME DESTINATION bin)
install(DIRECTORY ${REELHAND_STAGED_ASSETS}/ DESTINATION share/reelhand/assets)
