#pragma once
// The currency state and the money.jpg helpers live with the value helpers.
#include "common/MonedaActiva.h"
