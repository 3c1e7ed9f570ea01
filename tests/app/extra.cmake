# The process tests run the real binary, so it is built first.
add_dependencies(${name} reelhand)
