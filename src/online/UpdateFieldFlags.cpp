/*
 * Answers code 23 itself, because the import flags have no entry for it.
 */
#include "online/UpdateFieldFlags.h"

bool *TUpdateFieldFlags::ByCode(const QString &code)
{
    if (code == QLatin1String("23"))
        return &FbImage;
    return Import.ByCode(code);
}
