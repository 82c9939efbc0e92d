// One backend reaching into another.
#pragma once
#include "platform/backend_sdl.h"
