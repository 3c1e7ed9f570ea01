# Writes <pch>.gch.sum: a digest of what the precompiled header was made from (the flags, with
# this checkout's folders taken out, and the contents of every header it read). ccache hashes
# this instead of the .gch itself, which GCC never writes the same way twice, so a fresh
# checkout reuses the objects of an earlier one.
#   cmake -DDEPFILE=<gch.d> -DFLAGS=<flags.make> -DROOTS="<source>;<binary>" -DOUT=<gch.sum> -P pch_sum.cmake
if(NOT EXISTS ${DEPFILE})
  # No list of inputs (another generator): leave no digest, and ccache hashes the header.
  file(REMOVE ${OUT})
  return()
endif()
file(READ ${DEPFILE} deps)
string(REGEX REPLACE "\\\\\n" " " deps "${deps}")
string(REGEX REPLACE "^[^:]*:" "" deps "${deps}")
string(REGEX MATCHALL "[^ \t\n]+" deps "${deps}")
file(READ ${FLAGS} digest)
foreach(dep ${deps})
  if(EXISTS ${dep})
    file(SHA256 ${dep} sum)
    string(APPEND digest "\n${dep} ${sum}")
  endif()
endforeach()
foreach(root ${ROOTS})
  string(REPLACE "${root}" "<root>" digest "${digest}")
endforeach()
string(SHA256 digest "${digest}")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL digest)
  file(WRITE ${OUT} "${digest}")
endif()
