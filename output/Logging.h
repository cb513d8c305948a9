// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

// Traces a user can switch on for a bug report, for instance QT_LOGGING_RULES="quillory.design=true":
// what was refused when a design was read or written, and which output could not be written.
Q_DECLARE_LOGGING_CATEGORY(lcDesign)
Q_DECLARE_LOGGING_CATEGORY(lcOutput)
