// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/Logging.h"

// Defines the two logging categories that the header declares; each needs exactly one definition
// in the program.
Q_LOGGING_CATEGORY(lcDesign, "quillory.design")
Q_LOGGING_CATEGORY(lcOutput, "quillory.output")
