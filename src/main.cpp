/*
 * Hands the command line to vrd_main and returns its result.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return vrd::vrd_main(argc, argv); }
