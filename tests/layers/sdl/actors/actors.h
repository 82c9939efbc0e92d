// SDL named outside the backend files.
#pragma once
#include <SDL.h>
