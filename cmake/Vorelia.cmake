# Helpers that keep the per-folder CMake files to one line each: a folder's
# sources are found by glob, so adding a file needs no CMake edit.

option(VORELIA_WERROR "Treat warnings in our own code as errors" OFF)
set(VORELIA_WARNINGS -Wall -Wextra)
if(VORELIA_WERROR)
  list(APPEND VORELIA_WARNINGS -Werror)
endif()

# ccache caches compilations that use a precompiled header only with this
# sloppiness.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Precompiled Qt headers. A precompiled header is valid only for code built
# with the same Qt modules (their headers test the modules' defines), so there
# is one per kind of target, each built once in a holder target and reused by
# every target of that kind. Qt Test defines the test's folders, so a header
# with Qt Test in it serves the tests of one folder.
set(VORELIA_PCH_LOGIC
    <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
    <QtCore/QHash> <QtCore/QList> <QtCore/QMap> <QtCore/QObject> <QtCore/QSet> <QtCore/QString>
    <QtCore/QStringList> <QtCore/QVariant> <QtCore/QVector> <QtGui/QColor> <QtGui/QImage>
    <QtSql/QSqlDatabase> <QtSql/QSqlError> <QtSql/QSqlQuery> <QtSql/QSqlRecord>
    <functional> <memory>)
set(VORELIA_PCH_WIDGETS <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel>
    <QtWidgets/QLayout> <QtWidgets/QPushButton>)
set(VORELIA_PCH_TESTS <QtTest/QtTest>)
set(VORELIA_LOGIC_QT Qt6::Core Qt6::Gui Qt6::Network Qt6::Sql)

# vorelia_pch(<target> [Qt6::Widgets] [Qt6::Test]): the target reuses the
# precompiled header for the given Qt modules (besides the logic ones).
function(vorelia_pch target)
  set(name vorelia_pch)
  set(headers ${VORELIA_PCH_LOGIC})
  if(Qt6::Widgets IN_LIST ARGN)
    string(APPEND name _widgets)
    list(APPEND headers ${VORELIA_PCH_WIDGETS})
  endif()
  if(Qt6::Test IN_LIST ARGN)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(MAKE_C_IDENTIFIER "${name}_${folder}" name)
    list(APPEND headers ${VORELIA_PCH_TESTS})
  endif()
  if(NOT TARGET ${name})
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${name} OBJECT ${source})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    target_compile_options(${name} PRIVATE ${VORELIA_WARNINGS})
    target_link_libraries(${name} PRIVATE ${VORELIA_LOGIC_QT} ${ARGN})
    target_precompile_headers(${name} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${name})
endfunction()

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
  vorelia_pch(vorelia_${subsystem})
  target_link_libraries(vorelia_${subsystem} PUBLIC Qt6::Core Qt6::Gui Qt6::Network Qt6::Sql ${ARG_LIBS})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/ui)
    file(GLOB ui_sources CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
    if(ui_sources)
      add_library(vorelia_${subsystem}_ui STATIC ${ui_sources})
      target_compile_options(vorelia_${subsystem}_ui PRIVATE ${VORELIA_WARNINGS})
      vorelia_pch(vorelia_${subsystem}_ui Qt6::Widgets)
      target_link_libraries(vorelia_${subsystem}_ui PUBLIC vorelia_${subsystem} Qt6::Widgets ${ARG_UI_LIBS})
    endif()
  endif()
endfunction()

# True when a test source needs Qt Widgets: it, or a header of its own folder
# that it includes, includes a form (a header from a ui/ folder) or a Qt
# Widgets header. An edit of the file configures again, as its includes may
# have changed.
function(vorelia_needs_widgets source out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  get_filename_component(folder ${source} DIRECTORY)
  get_target_property(widget_dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  set(needs FALSE)
  foreach(line ${includes})
    string(REGEX REPLACE "^[^<\"]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
    if(header MATCHES "(^|/)ui/" OR header MATCHES "^QtWidgets/")
      set(needs TRUE)
    elseif(line MATCHES "\"" AND EXISTS ${folder}/${header})
      # A header of another test folder ("../x/y.h") is named by its plain path.
      get_filename_component(local_header ${folder}/${header} ABSOLUTE)
      vorelia_needs_widgets(${local_header} local_needs)
      if(local_needs)
        set(needs TRUE)
      endif()
    else()
      foreach(dir ${widget_dirs})
        if(dir MATCHES "/QtWidgets$" AND EXISTS ${dir}/${header})
          set(needs TRUE)
        endif()
      endforeach()
    endif()
  endforeach()
  set(${out} ${needs} PARENT_SCOPE)
endfunction()

# vorelia_tests(<subsystem>): one test program per tests/<subsystem>/tst_*.cpp.
# A test links the subsystem's widget library only when it needs widgets, so
# QTEST_MAIN gives logic tests a QGuiApplication. Each runs offscreen with a
# home folder of its own, so user files and the Firebird lock folder of one
# test never meet another's.
function(vorelia_tests subsystem)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  if(NOT tests)
    return()
  endif()
  foreach(test_source ${tests})
    get_filename_component(name ${test_source} NAME_WE)
    set(target ${subsystem}_${name})
    add_executable(${target} ${test_source})
    target_compile_options(${target} PRIVATE ${VORELIA_WARNINGS})
    vorelia_needs_widgets(${test_source} needs_widgets)
    if(needs_widgets AND TARGET vorelia_${subsystem}_ui)
      target_link_libraries(${target} PRIVATE vorelia_${subsystem}_ui)
      vorelia_pch(${target} Qt6::Widgets Qt6::Test)
    elseif(needs_widgets)
      target_link_libraries(${target} PRIVATE vorelia_${subsystem} Qt6::Widgets)
      vorelia_pch(${target} Qt6::Widgets Qt6::Test)
    else()
      target_link_libraries(${target} PRIVATE vorelia_${subsystem})
      vorelia_pch(${target} Qt6::Test)
    endif()
    target_link_libraries(${target} PRIVATE vorelia_testsupport Qt6::Test)
    set(home ${CMAKE_BINARY_DIR}/testhome/${target})
    set_property(GLOBAL APPEND PROPERTY VORELIA_TEST_RUNTIME_DIRS ${home}/.runtime)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;XDG_RUNTIME_DIR=${home}/.runtime;FIREBIRD_LOCK=${home}/.fblock;VORELIA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      FIXTURES_REQUIRED vorelia_test_homes
      TIMEOUT 600)
  endforeach()
endfunction()
