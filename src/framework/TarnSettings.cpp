#include "framework/TarnSettings.h"

#include <QDir>
#include <QStandardPaths>

#include <cfenv>
#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

TSettings Settings;

namespace {

// A folder path ending in "/", created when missing; empty when it cannot be.
QString ensureFolder(const QString &path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        return QString();
    return QDir::cleanPath(path) + u'/';
}

// The trap settings are part of starting the program, like the settings object.
const bool floatingPointMasked = [] {
    MaskFloatingPointExceptions();
    return true;
}();

} // namespace

bool SetUserFilePaths(TSettings &settings)
{
    if (settings.UserStuffPath.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty())
            settings.UserStuffPath = ensureFolder(documents + QStringLiteral("/Vorelia"));
    }
    const QString user = settings.UserStuffPath;
    settings.UserReporsPath = user.isEmpty() ? QString() : ensureFolder(user + QStringLiteral("Reports"));
    settings.UserExportsPath = user.isEmpty() ? QString() : ensureFolder(user + QStringLiteral("Exports"));
    if (user.isEmpty())
        return false;
    settings.IniGeneralUserSettings = user + QStringLiteral("General.ini");
    settings.IniGridUserSettings = user + QStringLiteral("GridCustom_") + settings.AppGroup + QStringLiteral(".ini");
    settings.IniGridUserSettingsDefault = user + QStringLiteral("GridDefault_") + settings.AppGroup + QStringLiteral(".ini");
    settings.IniExportTXTUserSettings = user + QStringLiteral("ExportTXT.ini");
    settings.IniExportHTMLUserSettings = user + QStringLiteral("ExportHTML.ini");
    settings.IniUserFilters = user + QStringLiteral("SearchFilters.ini");
    return true;
}

void MaskFloatingPointExceptions()
{
    fedisableexcept(FE_ALL_EXCEPT);
#if defined(__x86_64__) || defined(__i386__)
    // The denormal-operand exception is outside FE_ALL_EXCEPT: mask it in
    // both the SSE and the x87 control words as well.
    _mm_setcsr(_mm_getcsr() | _MM_MASK_MASK);
    unsigned short controlWord = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(controlWord));
    controlWord |= 0x3F;
    __asm__ __volatile__("fldcw %0" : : "m"(controlWord));
#endif
}
