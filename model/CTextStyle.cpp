#include "CTextStyle.h"

FontDescription CTextStyle::DefaultFont()
{
    FontDescription description;
    description.height = -13;
    description.weight = 400;
    description.SetFaceName(QStringLiteral("Arial"));
    return description;
}
