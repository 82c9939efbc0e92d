// PLACEHOLDER: the menu helper replaces this file.
#include "world/menu.h"
int8_t MenuState;
uint8_t KeyLatch;
void RunMenu() {}
