#pragma once

#include "config/Outcome.h"

// The configuration steps' names for the outcome of a step and its message.
using ConfigMessage = OperatorMessage;
using ConfigResult = Outcome;
