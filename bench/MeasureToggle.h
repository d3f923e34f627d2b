#pragma once
// Marks the part of a benchmark program that is measured, for a profile of that part alone:
// under valgrind --tool=callgrind --instr-atstart=no only the code between NK_MEASURE_BEGIN and
// NK_MEASURE_END is counted (making a large data set first is not what the program measures).
// Without the valgrind headers, or outside valgrind, both do nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define NK_MEASURE_BEGIN() CALLGRIND_START_INSTRUMENTATION
#define NK_MEASURE_END() CALLGRIND_STOP_INSTRUMENTATION
#else
#define NK_MEASURE_BEGIN()
#define NK_MEASURE_END()
#endif
