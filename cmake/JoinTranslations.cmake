# Joins the language files into the one translation file the program reads.
# Called with -DOUTPUT=<file> -DSOURCES=<file;file;...> (already in name order).
set(joined "")
foreach(source IN LISTS SOURCES)
  file(READ "${source}" text)
  string(APPEND joined "${text}\n")
endforeach()
file(WRITE "${OUTPUT}.partial" "${joined}")
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
