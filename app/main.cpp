/*
 * Passes the command line on and returns its result as exit code.
 */
#include "app/run.h"

int main(int argc, char** argv) { return pip::RunPipDash(argc, argv); }
