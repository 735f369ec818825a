#pragma once

// A model's own header, reading the door.
#include "app/modelpanel.h"
