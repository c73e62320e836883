# Puts the freshly built drink database into the program folder only when
# none is there: the one there holds the user's own drinks, stock and
# favourites, and a rebuild must never replace it.
if(NOT EXISTS "${DST}")
  file(COPY_FILE "${SRC}" "${DST}")
  message(STATUS "Installed the drink database: ${DST}")
endif()
