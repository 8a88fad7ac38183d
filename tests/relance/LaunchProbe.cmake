# The launch probe, a tiny program that records how it was started. The relance and workflow tests both
# use it; whichever of them is configured first defines it.
if(NOT TARGET corvane_launch_probe)
    add_executable(corvane_launch_probe ${CMAKE_SOURCE_DIR}/tests/relance/probe/LaunchProbe.cpp)
    set_target_properties(corvane_launch_probe PROPERTIES AUTOMOC OFF)
    corvane_warnings(corvane_launch_probe)
endif()
