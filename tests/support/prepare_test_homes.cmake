# Empties the test home folders and makes each test's runtime folder, owner
# only, as Qt requires of XDG_RUNTIME_DIR.
file(REMOVE_RECURSE ${HOMES})
string(REPLACE "|" ";" RUNTIME_DIRS "${RUNTIME_DIRS}")
foreach(dir ${RUNTIME_DIRS})
  file(MAKE_DIRECTORY ${dir})
  file(CHMOD ${dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
