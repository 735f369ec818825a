#pragma once

// A model's own header, reading past the door.
#include "app/windowmenus.h"
