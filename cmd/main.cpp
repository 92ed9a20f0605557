/*
 * Program entry point: passes argc and argv to runTool and exits with its result.
 */
#include "cmd/tool.h"

int main(int argc, char** argv) { return tagwr::runTool(argc, argv); }
