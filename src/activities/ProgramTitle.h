#pragma once

// The program's title: the caption of its message boxes and main window, and the name of its
// single-instance lock.
inline constexpr char kProgramTitle[] = "Corvane Scanner Client";
