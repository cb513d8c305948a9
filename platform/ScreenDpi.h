// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The vertical logical resolution used to convert point sizes to pixel heights. It is the primary
// screen's logical dpi unless set explicitly; tests set it to 96 so that sizes are predictable.
int ScreenDpi();
void SetScreenDpi(int dpi);
