// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The folder of the user's own inside the system's temporary folder, "<temp>/quillory-<uid>", into
// which Preview and the upload preparation write. Other users can neither read the design's files
// there nor plant files or links under their names. It is created with mode 0700 when missing; one
// that is a symbolic link, not a folder, owned by someone else or open to group or others is refused.
class PrivateTempFolder
{
public:
    // The folder's path inside the system's temporary folder (canonical, so TMPDIR counts), or empty when it
    // cannot be made or is not safe to use.
    static QString Path();
};
