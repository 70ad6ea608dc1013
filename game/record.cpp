/*
 * Holds the empty body of the one virtual method of Record.
 */
#include "game/record.h"

void Record::Nothing() {}
