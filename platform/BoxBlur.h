// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QImage;

// Blurs a premultiplied ARGB picture in place with three box passes each way, close to a Gaussian
// blur of the radius; radius 0 leaves it as it is.
void BoxBlur(QImage& image, int radius);
