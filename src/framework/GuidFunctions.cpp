/*
 * Makes a random GUID and upper-cases its text, as QUuid writes lower-case digits.
 */
#include "framework/GuidFunctions.h"

#include <QUuid>

QString NewGuidText()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
