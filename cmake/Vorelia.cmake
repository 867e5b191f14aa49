# Helpers that keep the per-folder CMake files to one line each: a folder's
# sources are found by glob, so adding a file needs no CMake edit.

set(VORELIA_WARNINGS -Wall -Wextra)

# vorelia_library(<subsystem> [LIBS ...]): logic library vorelia_<subsystem>
# from src/<subsystem>/*.cpp (no Qt Widgets), and, when src/<subsystem>/ui
# exists, the widget library vorelia_<subsystem>_ui from its sources.
# Our own libraries that do not exist (yet) are left out of the link lists.
function(vorelia_existing_libs out)
  set(result)
  foreach(lib ${ARGN})
    if(NOT lib MATCHES "^vorelia_" OR TARGET ${lib})
      list(APPEND result ${lib})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(vorelia_library subsystem)
  cmake_parse_arguments(ARG "" "" "LIBS;UI_LIBS;INCLUDES" ${ARGN})
  vorelia_existing_libs(ARG_LIBS ${ARG_LIBS})
  vorelia_existing_libs(ARG_UI_LIBS ${ARG_UI_LIBS})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_library(vorelia_${subsystem} STATIC ${sources})
  target_include_directories(vorelia_${subsystem} PUBLIC ${PROJECT_SOURCE_DIR}/src ${ARG_INCLUDES})
  target_compile_options(vorelia_${subsystem} PRIVATE ${VORELIA_WARNINGS})
  target_link_libraries(vorelia_${subsystem} PUBLIC Qt6::Core Qt6::Gui Qt6::Network Qt6::Sql ${ARG_LIBS})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ui)
    file(GLOB ui_sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
    if(ui_sources)
      add_library(vorelia_${subsystem}_ui STATIC ${ui_sources})
      target_compile_options(vorelia_${subsystem}_ui PRIVATE ${VORELIA_WARNINGS})
      target_link_libraries(vorelia_${subsystem}_ui PUBLIC vorelia_${subsystem} Qt6::Widgets ${ARG_UI_LIBS})
    endif()
  endif()
endfunction()

# The link target a test or tool of a subsystem uses: its widget library when
# it has one (which carries the logic library), else the logic library.
function(vorelia_subsystem_target subsystem out)
  if(TARGET vorelia_${subsystem}_ui)
    set(${out} vorelia_${subsystem}_ui PARENT_SCOPE)
  else()
    set(${out} vorelia_${subsystem} PARENT_SCOPE)
  endif()
endfunction()

# vorelia_tests(<subsystem>): one test program per tests/<subsystem>/tst_*.cpp.
# Each runs offscreen with a home folder of its own, so user files and the
# Firebird lock folder of one test never meet another's.
function(vorelia_tests subsystem)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  if(NOT tests)
    return()
  endif()
  vorelia_subsystem_target(${subsystem} lib)
  foreach(test_source ${tests})
    get_filename_component(name ${test_source} NAME_WE)
    set(target ${subsystem}_${name})
    add_executable(${target} ${test_source})
    target_compile_options(${target} PRIVATE ${VORELIA_WARNINGS})
    target_link_libraries(${target} PRIVATE ${lib} vorelia_testsupport Qt6::Test)
    set(home ${CMAKE_BINARY_DIR}/testhome/${target})
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;XDG_RUNTIME_DIR=${home}/.runtime;FIREBIRD_LOCK=${home}/.fblock;VORELIA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      FIXTURES_REQUIRED vorelia_test_homes
      TIMEOUT 600)
  endforeach()
endfunction()
