// NK6: the main program, started by the launcher. See shell/ProgramBody.h.
#include "shell/ProgramBody.h"

int main(int argc, char** argv) { return nk::RunProgramBody(argc, argv); }
