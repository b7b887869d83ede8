/*
 * Hands the process arguments to main_entry and returns its result.
 */
#include "mainentry.h"

int main(int argc, char *argv[])
{
    return main_entry(argc, argv);
}
