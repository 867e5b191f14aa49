# cmake -DOUTPUT=<file.fdb> -DSCRIPTS=<a.sql;b.sql> -P make_firebird_file.cmake
# Builds a fresh database file (page size 16384, UTF8) with isql-fb from the
# scripts, in their order, as tests' fixtures are built one run at a time.
if(NOT OUTPUT OR NOT SCRIPTS)
  message(FATAL_ERROR "OUTPUT and SCRIPTS are needed")
endif()

function(sql_literal text out)
  string(REPLACE "'" "''" doubled "${text}")
  set(${out} "'${doubled}'" PARENT_SCOPE)
endfunction()

if(DEFINED ENV{FIREBIRD_LOCK})
  # The engine makes its lock folder, not the folders above it.
  get_filename_component(lock_parent "$ENV{FIREBIRD_LOCK}" DIRECTORY)
  file(MAKE_DIRECTORY "${lock_parent}")
endif()
get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
file(REMOVE "${OUTPUT}")
sql_literal("${OUTPUT}" output_literal)
set(sql "CREATE DATABASE ${output_literal} PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;\n")
foreach(script ${SCRIPTS})
  sql_literal("${script}" script_literal)
  string(APPEND sql "INPUT ${script_literal};\n")
endforeach()
string(APPEND sql "COMMIT;\nEXIT;\n")
set(driver "${OUTPUT}.sql")
file(WRITE "${driver}" "${sql}")

execute_process(
  COMMAND isql-fb -user SYSDBA -ch UTF8 -q -b -i "${driver}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
file(REMOVE "${driver}")
string(STRIP "${errors}" errors)
if(NOT result EQUAL 0 OR errors)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "isql-fb could not build ${OUTPUT} (exit ${result}):\n${errors}\n${output}")
endif()
