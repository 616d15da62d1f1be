/*
 * Hands the command line to RunApp, whose result becomes the exit code.
 */
#include "chainpop/lib/App.h"

int main(int argc, char** argv) { return chainpop::RunApp(argc, argv); }
