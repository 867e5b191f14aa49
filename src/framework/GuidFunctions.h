#pragma once

#include <QString>

// A new GUID in the registry form: braces, 38 characters, upper-case hexadecimal digits.
QString NewGuidText();
