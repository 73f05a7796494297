# Every layer is one library built from the sources found in its folders, so a
# new source file needs no edit here. A layer without sources yet is an
# interface library, so that targets linking it still configure. With
# QM_SHARED_LAYERS the layers are shared libraries: each of the hundred test
# programs then holds only its own code instead of a copy of the whole viewer
# (the sanitizer build uses it to stay within a few gigabytes of disk).
function(qm_add_layer name)
  cmake_parse_arguments(L "" "" "DIRS;LINKS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    if(QM_SHARED_LAYERS)
      add_library(${name} SHARED ${sources})
    else()
      add_library(${name} STATIC ${sources})
    endif()
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LINKS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_LINKS})
  endif()
endfunction()

# One test program per *_test.cpp in a folder of tests/, named <folder>_<file>,
# so that a test that does not build holds back only itself. Its tests carry
# the folder's name as their label: ctest -L readers runs the readers' tests.
# WIDGETS: the folder's programs share one precompiled header of Qt Widgets
# and GoogleTest (made with the first of them), which halves each one's
# compile time.
function(qm_add_tests prefix dir)
  cmake_parse_arguments(T "WIDGETS" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*_test.cpp)
  set(pch_host)
  foreach(src IN LISTS sources)
    get_filename_component(stem ${src} NAME_WE)
    set(name ${prefix}_${stem})
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${T_LINKS} qm_test_support GTest::gtest GTest::gtest_main)
    qm_link_test_program(${name})
    if(T_WIDGETS AND QM_PRECOMPILE)
      if(pch_host)
        target_precompile_headers(${name} REUSE_FROM ${pch_host})
      else()
        set(pch_host ${name})
        target_precompile_headers(${name} PRIVATE ${QM_WIDGET_HEADERS} <gtest/gtest.h>)
      endif()
    endif()
    # Listing a sanitized test program can take seconds on a busy machine.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 300 PROPERTIES LABELS ${prefix})
  endforeach()
endfunction()

# Test programs are never installed: they link with gold where the compiler
# has it, in half the time of the default linker. Outside the sanitizer
# build, whose reports need the line tables, they carry no debugging
# sections: a failure names its file and line through GoogleTest, and the
# hundred programs take a few hundred megabytes instead of three gigabytes.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold QM_HAVE_GOLD)
function(qm_link_test_program name)
  if(QM_HAVE_GOLD)
    target_link_options(${name} PRIVATE -fuse-ld=gold)
  endif()
  if(NOT QM_SANITIZE AND NOT QM_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--strip-debug)
  endif()
endfunction()

# The Qt headers most of the user interface's sources include, precompiled
# once for qm_ui and once for the tests of its folders.
option(QM_PRECOMPILE "Precompile the Qt Widgets headers for the user interface and its tests" ON)
set(QM_WIDGET_HEADERS <algorithm> <functional> <memory> <string> <vector>
    <QApplication> <QCheckBox> <QComboBox> <QDialog> <QHBoxLayout> <QLabel> <QLineEdit> <QPainter>
    <QPlainTextEdit> <QPushButton> <QStackedWidget> <QString> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)
