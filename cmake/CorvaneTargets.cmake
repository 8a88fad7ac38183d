# Shared settings for the project's own targets.

# Warnings as errors for our code only (third-party headers come in as system includes).
# GCC before 13 reports overlaps and out-of-bounds accesses inside the standard library's own string code
# once it inlines at -O3 or -Os (Release, MinSizeRel): those warnings stay visible there but do not stop the
# build. The project's scripts and CI build RelWithDebInfo and Debug, where every warning is an error.
set(CORVANE_GCC_FLOW_WARNINGS restrict array-bounds stringop-overflow stringop-overread maybe-uninitialized)
function(corvane_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        foreach(w IN LISTS CORVANE_GCC_FLOW_WARNINGS)
            target_compile_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-Wno-error=${w}>)
        endforeach()
    endif()
endfunction()

if(CORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

if(CORVANE_TSAN)
    if(CORVANE_SANITIZE)
        message(FATAL_ERROR "ThreadSanitizer does not combine with AddressSanitizer: build them in two folders")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Fuzzing: our code gets the fuzzer's coverage hooks and both sanitizers; fuzz/ links the fuzzer's main.
if(CORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "CORVANE_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# corvane_library(NAME SOURCES ... [LIBS ...]): a static library of ours; the include root is src/.
function(corvane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    corvane_warnings(${name})
    set_property(GLOBAL APPEND PROPERTY CORVANE_TARGETS ${name})
endfunction()

# corvane_executable(NAME SOURCES ... [LIBS ...])
function(corvane_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    corvane_warnings(${name})
    set_property(GLOBAL APPEND PROPERTY CORVANE_TARGETS ${name})
endfunction()

# corvane_test(NAME SOURCES ... [LIBS ...] [QT]): a GoogleTest executable registered with CTest.
# QT tests run on Qt's offscreen platform; tests/ is on the include path (tests/common holds shared support). Tests find the source tree's data through CORVANE_SOURCE_DIR
# and the built programs through CORVANE_BIN_DIR.
function(corvane_test name)
    cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    # Shared test support lives under tests/common.
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE CORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               CORVANE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    corvane_warnings(${name})
    set_property(GLOBAL APPEND PROPERTY CORVANE_TARGETS ${name})
    # Each test carries its program's name as a label (ctest -L chartread_tests runs one program's tests).
    # (An empty value would drop out of the property list and shift the pairs after it.)
    set(_props TIMEOUT 600 LABELS ${name})
    if(ARG_QT)
        list(APPEND _props ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ${_props})
endfunction()

# Precompiled headers: most of a Qt source's compile time goes into Qt's own headers, and most of a test's into
# GoogleTest's. Each target of ours gets one header set, chosen from what it links (directly or through our
# libraries): the Qt Widgets, Gui or Core set, plus GoogleTest for test programs. Called once every target
# exists. CORVANE_PCH=OFF builds without them.
option(CORVANE_PCH "Precompile the Qt and GoogleTest headers of each target" ON)

# Adds to `out` every library `target` links, through our own libraries.
function(_corvane_link_closure target out)
    set(seen ${${out}})
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS direct iface)
        if(lib AND NOT lib IN_LIST seen)
            list(APPEND seen ${lib})
            if(TARGET ${lib} AND lib MATCHES "^corvane_")
                _corvane_link_closure(${lib} seen)
            endif()
        endif()
    endforeach()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(corvane_precompile_headers)
    if(NOT CORVANE_PCH OR CORVANE_FUZZ)
        return()
    endif()
    set(core_headers <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QString> <QStringList>
                     <QVariant> <QVector>)
    set(gui_headers <QColor> <QFont> <QImage> <QPainter> <QPixmap>)
    set(widget_headers <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGroupBox> <QLabel> <QLayout>
                       <QLineEdit> <QMessageBox> <QPushButton> <QWidget>)
    get_property(targets GLOBAL PROPERTY CORVANE_TARGETS)
    foreach(t IN LISTS targets)
        # Compiling the header set costs about as much as three sources save: small targets go without.
        get_target_property(sources ${t} SOURCES)
        list(FILTER sources INCLUDE REGEX "\\.cpp$")
        list(LENGTH sources count)
        if(count LESS 4)
            continue()
        endif()
        set(closure "")
        _corvane_link_closure(${t} closure)
        set(headers "")
        if("Qt6::Widgets" IN_LIST closure)
            list(APPEND headers ${core_headers} ${gui_headers} ${widget_headers})
        elseif("Qt6::Gui" IN_LIST closure)
            list(APPEND headers ${core_headers} ${gui_headers})
        elseif("Qt6::Core" IN_LIST closure)
            list(APPEND headers ${core_headers})
        endif()
        if("GTest::gtest" IN_LIST closure)
            list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
        endif()
        if(headers)
            target_precompile_headers(${t} PRIVATE ${headers})
            # Without its time stamps, a clang header set taken from the compiler cache into another clone
            # still loads (the headers' times differ there); the build rebuilds it when a header changes.
            if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
                target_compile_options(${t} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
            endif()
        endif()
    endforeach()
endfunction()
